/*
 * Shows a text as a row of glyph child elements fitted into the label's inner width. setText moves
 * the glyphs shown to the pool, marks the whole tree dirty, stores the text and lays it out at
 * once. updateText places characters (CHARACTER) or whole words (WORD) through appendGlyph, which
 * reuses pooled glyphs via getGlyph, and keeps what did not fit as overflowText. update lays the
 * text out again when the inner width differs from the one last fitted. load and unload also reach
 * the pooled glyphs, which are not in the tree.
 */
#include "ui/TextLabel.h"

#include "render/Shader.h"
#include "ui/Font.h"
#include "ui/Glyph.h"
#include "ui/UIGlyph.h"

#include <cstdint>

TextLabel::TextLabel(BulletWorld* world, Font* labelFont, Shader* shader, float labelWidth)
    : HorizontalLinearLayout(world), font(labelFont), textShader(shader) {
	if(textShader != nullptr) {
		textShader->incrementReferenceCount();
	}
	// Line height in pixels: a size of 16 with line spacing 1.5 gives 24.
	setHeight(static_cast<float>(font->size) * font->lineSpacing);
	setWidth(labelWidth);
}

TextLabel::~TextLabel() {
	// Only pooled glyphs are deleted here; the glyphs shown are deleted with the element tree.
	for(UIGlyph* glyph : unusedGlyphs) {
		delete glyph;
	}
	unusedGlyphs.clear();
	if(textShader != nullptr) {
		textShader->decrementAndDelete();
		textShader = nullptr;
	}
}

void TextLabel::setText(const std::wstring& newText) {
	clearGlyphs();
	// Every element, this one included, gets its picture and layout marked dirty, so the new line
	// is resized and redrawn.
	applyToChildren(&NodeUI::invalidate, true);
	text = newText;
	textChanged = true;
	updateText();
}

void TextLabel::setText(const std::string& narrow) {
	std::wstring wide;
	wide.reserve(narrow.size());
	for(char byte : narrow) {
		// Sign-extended into a 16-bit character, as display text is 16 bits wide.
		const auto extended = static_cast<uint16_t>(static_cast<int16_t>(static_cast<signed char>(byte)));
		wide.push_back(static_cast<wchar_t>(extended));
	}
	setText(wide);
}

bool TextLabel::isAutoWidth() {
	return width.type == UIUnit::Type::AUTO;
}

float TextLabel::measure(wchar_t c) {
	return static_cast<float>(font->renderChar(c)->bitmap.width);
}

void TextLabel::updateText() {
	const float innerWidth = getWidth(false, false);
	laidOutWidth = getInnerWidth();
	const bool autoWidth = isAutoWidth();
	size_t next = text.size(); // first character not placed
	if(wrapMode == CHARACTER) {
		size_t i = 0;
		while(i < text.size()) {
			const wchar_t c = text[i];
			// A line feed ends the line: it is recorded and consumed, and the rest of the text
			// becomes overflow.
			if(c == L'\n') {
				textDisplayed.push_back(L'\n');
				++i;
				break;
			}
			// The bitmap width of c is tested against the advance-based line width. With an inner
			// width of 100 and a line of 95, an 8-pixel glyph stops the line; an automatic width
			// places every character.
			if(!autoWidth && lineWidth + measure(c) > innerWidth) {
				break;
			}
			appendGlyph(c);
			++i;
		}
		next = i;
	} else if(wrapMode == WORD) {
		const std::vector<std::wstring> words = tessary::split(text, L' ');
		size_t consumed = 0;
		for(size_t w = 0; w < words.size(); ++w) {
			float wordWidth = 0;
			for(wchar_t c : words[w]) {
				wordWidth += measure(c);
			}
			// A word too wide for an empty line places nothing at all.
			if(!autoWidth && lineWidth + wordWidth > innerWidth) {
				textDisplayed.push_back(L'\n');
				break;
			}
			for(wchar_t c : words[w]) {
				appendGlyph(c);
			}
			consumed += words[w].size();
			if(w + 1 < words.size()) {
				appendGlyph(L' ');
			}
			// The separator is counted after the last word too, so this may pass the end of the text.
			++consumed;
		}
		next = consumed;
	} else {
		// Any other mode places nothing, so the whole text overflows.
		next = 0;
	}
	// The size check keeps substr from being called past the end when the consumed count
	// overshoots.
	overflowText = next < text.size() ? text.substr(next) : std::wstring();
	textChanged = false;
}

void TextLabel::clearGlyphs() {
	while(!glyphs.empty()) {
		UIGlyph* glyph = glyphs.back();
		removeChild(glyph);
		unusedGlyphs.push_back(glyph);
		glyphs.pop_back();
	}
	lineWidth = 0;
	textDisplayed.clear();
}

void TextLabel::appendGlyph(wchar_t c) {
	Glyph* mesh = font->getMeshInterfaceForChar(c);
	UIGlyph* glyph = getGlyph(c, mesh);
	glyphs.push_back(glyph);
	addChild(glyph);
	// Advances are in 1/64 pixel: 640 adds 10 pixels, and fractions are kept.
	lineWidth += static_cast<float>(mesh->advance.x) / 64.0f;
	textDisplayed.push_back(c);
}

UIGlyph* TextLabel::getGlyph(wchar_t c, Glyph* mesh) {
	if(!unusedGlyphs.empty()) {
		UIGlyph* glyph = unusedGlyphs.back();
		unusedGlyphs.pop_back();
		glyph->setGlyphMesh(mesh);
		glyph->character = c;
		return glyph;
	}
	return new UIGlyph(world, mesh, textShader, c);
}

float TextLabel::getContentsWidth() {
	return lineWidth;
}

float TextLabel::getContentsHeight() {
	return static_cast<float>(font->size) * font->lineSpacing;
}

void TextLabel::update(Step* step) {
	// A ratio width resolves only once the label and its ancestors have their sizes: a text fitted into
	// an earlier width would otherwise stay cut (or empty) for good.
	if(!isAutoWidth() && getInnerWidth() != laidOutWidth) {
		setText(std::wstring(text));
	}
	if(textChanged) {
		updateText();
	}
	HorizontalLinearLayout::update(step);
}

void TextLabel::load() {
	// The pooled glyphs are outside the tree, so the base load never reaches them.
	if(!loaded) {
		font->load();
		if(textShader != nullptr) {
			textShader->load();
		}
		for(UIGlyph* glyph : unusedGlyphs) {
			glyph->load();
		}
	}
	HorizontalLinearLayout::load();
}

void TextLabel::unload() {
	if(loaded) {
		if(textShader != nullptr) {
			textShader->unload();
		}
		font->unload();
		for(UIGlyph* glyph : unusedGlyphs) {
			glyph->unload();
		}
	}
	HorizontalLinearLayout::unload();
}

namespace tessary {

std::vector<std::wstring> split(const std::wstring& s, wchar_t delimiter) {
	std::vector<std::wstring> pieces;
	std::wstring current;
	for(wchar_t c : s) {
		if(c == delimiter) {
			pieces.push_back(current);
			current.clear();
		} else {
			current.push_back(c);
		}
	}
	// For example, "a  b " splits on blanks into "a", "" and "b".
	if(!current.empty()) {
		pieces.push_back(current);
	}
	return pieces;
}

} // namespace tessary
