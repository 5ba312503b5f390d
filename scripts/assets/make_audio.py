#!/usr/bin/env python3
"""Writes the game's sounds into assets/audio/: a four-bar loop of background music (Ogg Vorbis, made
from a WAV with sox) and the short bright blip of a caught ring (WAV).

The music is rendered into a circular buffer exactly one loop long: notes that ring past the loop's
end wrap around to its start, so the loop joins without a click or a gap when played repeatedly."""

import math
import os
import random
import struct
import subprocess
import tempfile
import wave

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "audio")
RATE = 44100
SIXTEENTH = 5512            # samples (about 120 beats a minute)
BARS = 4
LOOP = SIXTEENTH * 16 * BARS  # samples in one loop (8 seconds)


def freq(midi):
	return 440.0 * 2 ** ((midi - 69) / 12)


class Voice:
	"""Adds notes into the loop buffer, wrapping at its end."""

	def __init__(self, buffer):
		self.buffer = buffer

	def note(self, start, length, midi, wave_fn, gain, attack=0.005, release=0.06, vibrato=0.0, cutoff=1.0):
		f = freq(midi)
		attack_n = max(1, int(attack * RATE))
		release_n = int(release * RATE)
		total = length + release_n
		phase = 0.0
		low = 0.0
		for i in range(total):
			t = i / RATE
			env = min(1.0, i / attack_n)
			if i >= length:
				env *= 1.0 - (i - length) / max(1, release_n)
			inst = f * (1.0 + vibrato * math.sin(2 * math.pi * 5.5 * t) * min(1.0, t * 4))
			phase = (phase + inst / RATE) % 1.0
			low += (wave_fn(phase) - low) * cutoff  # one-pole low-pass softens the square edges
			self.buffer[(start + i) % LOOP] += low * env * gain


def square(p, duty=0.5):
	return 1.0 if p < duty else -1.0


def pulse25(p):
	return square(p, 0.25)


def triangle(p):
	return 4.0 * abs(p - 0.5) - 1.0


def music():
	buf = [0.0] * LOOP
	voice = Voice(buf)
	rng = random.Random(3)
	# A minor: Am, F, C, G, one chord a bar (MIDI roots and chord tones).
	chords = [(45, [57, 60, 64]), (41, [53, 57, 60]), (48, [55, 60, 64]), (43, [55, 59, 62])]

	for bar, (root, tones) in enumerate(chords):
		bar_start = bar * 16 * SIXTEENTH
		# Bass: driving eighths, root with an octave jump on the off-beats.
		for e in range(8):
			midi = root if e % 2 == 0 else root + 12
			voice.note(bar_start + e * 2 * SIXTEENTH, int(SIXTEENTH * 1.6), midi, triangle, 0.34, release=0.03)
		# Arpeggio: sixteenths up and down the chord, an octave up, quietly.
		pattern = [0, 1, 2, 1]
		for s in range(16):
			midi = tones[pattern[s % 4]] + 12 + (12 if s >= 8 and s % 4 == 2 else 0)
			voice.note(bar_start + s * SIXTEENTH, int(SIXTEENTH * 0.7), midi, pulse25, 0.07, release=0.04, cutoff=0.35)

	# Lead melody: (sixteenth offset, length in sixteenths, MIDI note).
	melody = [
		(0, 3, 76), (3, 3, 74), (6, 2, 72), (8, 4, 69), (12, 2, 72), (14, 2, 74),
		(16, 3, 72), (19, 3, 69), (22, 2, 65), (24, 6, 69), (30, 2, 72),
		(32, 3, 76), (35, 3, 79), (38, 2, 76), (40, 4, 72), (44, 2, 74), (46, 2, 76),
		(48, 3, 74), (51, 3, 71), (54, 2, 67), (56, 6, 71), (62, 2, 74),
	]
	for offset, length, midi in melody:
		voice.note(offset * SIXTEENTH, length * SIXTEENTH - 400, midi, square, 0.11, attack=0.01, release=0.08,
			vibrato=0.006, cutoff=0.25)

	# Drums: kick on beats 1 and 3, snare on 2 and 4, closed hi-hat on every eighth.
	for beat in range(4 * BARS):
		start = beat * 4 * SIXTEENTH
		if beat % 2 == 0:
			for i in range(int(0.18 * RATE)):
				t = i / RATE
				f = 45 + 110 * math.exp(-t * 28)
				buf[(start + i) % LOOP] += math.sin(2 * math.pi * f * t) * math.exp(-t * 14) * 0.55
		else:
			low = 0.0
			for i in range(int(0.16 * RATE)):
				t = i / RATE
				low += (rng.uniform(-1, 1) - low) * 0.5
				tone = math.sin(2 * math.pi * 190 * t) * math.exp(-t * 30)
				buf[(start + i) % LOOP] += (low * 0.9 + tone * 0.5) * math.exp(-t * 22) * 0.32
		for half in range(2):
			hat_start = start + half * 2 * SIXTEENTH
			prev = 0.0
			for i in range(int(0.035 * RATE)):
				t = i / RATE
				n = rng.uniform(-1, 1)
				high = n - prev  # first difference keeps the hiss bright
				prev = n
				buf[(hat_start + i) % LOOP] += high * math.exp(-t * 90) * 0.06

	return buf


def blip():
	"""A quick rising two-note chirp, E6 then B6, square-ish with a fast decay."""
	length = int(0.14 * RATE)
	out = []
	phase = 0.0
	low = 0.0
	for i in range(length):
		t = i / RATE
		f = freq(88) if t < 0.035 else freq(95)
		phase = (phase + f / RATE) % 1.0
		low += (square(phase) - low) * 0.45
		env = min(1.0, i / (0.002 * RATE)) * math.exp(-t * 22)
		out.append(low * env * 0.8)
	return out


def normalise(samples, peak):
	mean = sum(samples) / len(samples)  # no DC offset: a looped offset would thump at every start
	samples = [s - mean for s in samples]
	top = max(abs(s) for s in samples) or 1.0
	return [math.tanh(s / top * 1.2) / math.tanh(1.2) * peak for s in samples]


def write_wav(path, samples):
	with wave.open(path, "wb") as w:
		w.setnchannels(1)
		w.setsampwidth(2)
		w.setframerate(RATE)
		w.writeframes(b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples))


def main():
	os.makedirs(OUT, exist_ok=True)
	write_wav(os.path.join(OUT, "blip.wav"), normalise(blip(), 0.8))
	with tempfile.TemporaryDirectory() as tmp:
		raw = os.path.join(tmp, "music.wav")
		write_wav(raw, normalise(music(), 0.8))
		subprocess.run(["sox", raw, "-C", "5", os.path.join(OUT, "music.ogg")], check=True)


if __name__ == "__main__":
	main()
