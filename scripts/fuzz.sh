#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, clang with libFuzzer, AddressSanitizer and UBSan) into build-fuzz/ and runs
# each one for a bounded time over its seed corpus fuzz/corpus/<target>/, all at once under a private Xvfb.
#   bash scripts/fuzz.sh [seconds per target, default 30] [target ...]   (all targets when none is named)
# New inputs go to build-fuzz/run/<target>/corpus (the repository's corpus is only read); a crash, leak,
# hang or failed check leaves its input in build-fuzz/run/<target>/ and fails the script.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
bash "$root/scripts/install-deps.sh"
build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

run="$build/run"
rm -rf "$run"
mkdir -p "$run"
targets=("${@:2}")
if [ ${#targets[@]} -eq 0 ]; then
  for src in "$root"/fuzz/targets/*.cpp; do
    targets+=("$(basename "$src" .cpp)")
  done
fi

# One target: its own working folder (start-up writes "data/" there; asset readers find the engine's
# built-in files and the small fixtures under "assets/"), fresh output corpus first, seeds second.
fuzz_one() {
  local name="$1" dir="$run/$1"
  mkdir -p "$dir/corpus" "$dir/assets"
  cp -r "$root/assets/engine basics" "$dir/assets/"
  cp -r "$root/fuzz/fixtures/assets/." "$dir/assets/"
  cd "$dir"
  "$build/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$dir/" "$dir/corpus" "$root/fuzz/corpus/$name" >"$dir/log" 2>&1
}
export -f fuzz_one
# Known leaks inside the decoding libraries, not the engine (see the file).
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp"
export build run root seconds
source "$root/scripts/sanitize-env.sh"

run_all() {
  local pids=() failed=0 i
  for name in "${targets[@]}"; do
    bash -c "fuzz_one $name" &
    pids+=($!)
  done
  for i in "${!targets[@]}"; do
    if wait "${pids[$i]}"; then
      echo "fuzz ${targets[$i]}: ok ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$run/${targets[$i]}/log" | grep -o '[0-9]*$') runs)"
    else
      echo "fuzz ${targets[$i]}: FAILED (log: $run/${targets[$i]}/log)"
      tail -n 60 "$run/${targets[$i]}/log"
      failed=1
    fi
  done
  return $failed
}
export -f run_all
export targets_list="${targets[*]}"
bash "$root/scripts/with-xvfb.sh" bash -c 'targets=($targets_list); run_all'
