#pragma once

// One line of text shown as a row of glyph elements (one UIGlyph per character), fitted into the label's
// inner width by character or by word; what does not fit is kept as the overflow text. Glyph elements
// that a new text no longer needs are pooled for reuse. Borrows the font; holds one count on the text
// shader; owns the pooled glyph elements (the ones shown belong to the element tree).

#include "ui/HorizontalLinearLayout.h"

#include <string>
#include <vector>

class Font;
class Glyph;
class Shader;
class UIGlyph;

class TextLabel : public HorizontalLinearLayout {
public:
	enum WrapMode : int32_t {
		CHARACTER = 0, // fit glyph by glyph
		WORD = 1       // fit whole words split on blanks
	};

	Font* font;                         // font of every glyph; borrowed, must outlive the label
	Shader* textShader;                 // handed to every glyph element; one count held by the label
	float lineWidth = 0;                // pixels: sum of the advances of the glyphs on the line
	std::vector<UIGlyph*> glyphs;       // shown, in text order; owned by the element tree
	std::vector<UIGlyph*> unusedGlyphs; // detached and kept for reuse, last in reused first; deleted by the
	                                    // destructor
	std::wstring textDisplayed;         // the characters placed, plus a line feed where the line ended
	std::wstring overflowText;          // the part of the text that was not placed
	WrapMode wrapMode = CHARACTER;
	std::wstring text;                  // the whole text last set
	bool textChanged = false;           // the text must be laid out at the next update

	// Height: the font's line height; width: pixels, a ratio of the parent's inner width, or negative for
	// a label as wide as its text.
	TextLabel(BulletWorld* world, Font* font, Shader* textShader, float width);
	// Deletes the pooled glyph elements and gives back the shader count; the font is not touched.
	~TextLabel() override;

	// Replaces the text and lays it out at once.
	void setText(const std::wstring& text);
	// Each byte becomes one character; bytes above 7F become FF80 to FFFF.
	void setText(const std::string& text);
	// Places the text glyph by glyph after whatever the line already holds.
	void updateText();
	// Moves every glyph element shown to the pool and empties the line.
	void clearGlyphs();
	void appendGlyph(wchar_t c);
	// A pooled glyph element given the quad and character, or a new one.
	UIGlyph* getGlyph(wchar_t c, Glyph* mesh);

	// Pixels: the line's width, the sum of the advances.
	float getContentsWidth() override;
	// Pixels: the font's line height.
	float getContentsHeight() override;

	// Lays the text out again when the inner width changed since the last layout or the text is marked
	// changed, then places the glyphs and runs the element update.
	void update(Step* step) override;
	void load() override;
	void unload() override;

private:
	float laidOutWidth = 0; // pixels: the inner width the current line was fitted into

	// Pixels: the width of the character's rendered bitmap, which the fit tests use.
	float measure(wchar_t c);
	bool isAutoWidth();
};

namespace tessary {

// The pieces of s between delimiters, in order; consecutive delimiters give empty pieces, the piece after
// the last delimiter is kept only when it is not empty, and an empty s gives none.
std::vector<std::wstring> split(const std::wstring& s, wchar_t delimiter);

} // namespace tessary
