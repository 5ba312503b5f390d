// Text labels with a real font (Open Sans): the score text, character and word fitting tables whose widths
// come from the font's own metrics read here, the glyph element pool, labels of automatic width, the
// counts held on the text shader and the glyph quads, a label whose ratio width resolves only after its
// text was set, and the label drawn over a background and read back.

#include "ui/TextLabel.h"

#include "core/Step.h"
#include "core/Transform.h"
#include "physics/BulletWorld.h"
#include "render/ComponentShaderText.h"
#include "render/MatrixStack.h"
#include "render/RenderOptions.h"
#include "render/ShaderComponentText.h"
#include "support/DrawSupport.h"
#include "support/LogCapture.h"
#include "support/UIFixture.h"
#include "ui/Font.h"
#include "ui/Glyph.h"
#include "ui/UIGlyph.h"
#include "ui/UILayer.h"
#include "ui/VerticalLinearLayout.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const fontPath = "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf";
constexpr int fontSize = 24; // pixels

// The font's metrics read through a FreeType library and face of the test's own, so that expected widths
// do not come from the code under test.
class Metrics {
public:
	explicit Metrics(int size) {
		FT_Init_FreeType(&library);
		FT_New_Face(library, fontPath, 0, &face);
		FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
	}
	~Metrics() {
		FT_Done_Face(face);
		FT_Done_FreeType(library);
	}
	Metrics(const Metrics&) = delete;
	Metrics& operator=(const Metrics&) = delete;

	// Pixels: width of the rendered bitmap.
	float bitmap(wchar_t c) {
		FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER);
		return static_cast<float>(face->glyph->bitmap.width);
	}
	// Pixels: the pen advance, fractions kept.
	float advance(wchar_t c) {
		FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER);
		return static_cast<float>(face->glyph->advance.x) / 64.0f;
	}
	float advance(const std::wstring& s) {
		float sum = 0;
		for(wchar_t c : s) {
			sum += advance(c);
		}
		return sum;
	}
	float bitmap(const std::wstring& s) {
		float sum = 0;
		for(wchar_t c : s) {
			sum += bitmap(c);
		}
		return sum;
	}
	FT_GlyphSlot render(wchar_t c) {
		FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER);
		return face->glyph;
	}

private:
	FT_Library library = nullptr;
	FT_Face face = nullptr;
};

struct FitCase {
	std::wstring text;
	std::function<float(Metrics&)> width; // pixels, from the font's metrics
	std::wstring glyphs;                  // characters of the glyph elements placed
	std::wstring displayed;
	std::wstring overflow;
};

class TextLabelTest : public UIFixture {
protected:
	void SetUp() override {
		UIFixture::SetUp();
		font = new Font(fontPath, fontSize, false);
		ASSERT_NE(font->face, nullptr);
		shader = new ComponentShaderText();
		shader->incrementReferenceCount();
		step.deltaTime = 1.0 / 60.0;
	}
	void TearDown() override {
		// Labels borrow the font and their elements live in the world: both go after the labels, and the
		// font's GL textures while the context still exists.
		for(NodeUI* element : owned) {
			delete element;
		}
		delete font;
		shader->decrementAndDelete();
		UIFixture::TearDown();
	}

	// A label deleted at tear-down.
	TextLabel* makeLabel(float width, TextLabel::WrapMode mode = TextLabel::CHARACTER) {
		auto* label = new TextLabel(world, font, shader, width);
		label->wrapMode = mode;
		owned.push_back(label);
		return label;
	}

	// The characters of the glyph elements shown, in order; each element must show its character's quad.
	std::wstring shown(TextLabel* label) {
		std::wstring s;
		for(UIGlyph* glyph : label->glyphs) {
			s.push_back(glyph->character);
			EXPECT_EQ(glyph->mesh, font->getMeshInterfaceForChar(glyph->character));
		}
		return s;
	}

	// Each text set on a new label of the case's width and mode.
	void checkFits(const std::vector<FitCase>& cases, TextLabel::WrapMode mode) {
		for(size_t i = 0; i < cases.size(); ++i) {
			const FitCase& c = cases[i];
			SCOPED_TRACE("case " + std::to_string(i));
			const float width = c.width(metrics);
			ASSERT_GT(width, 1.00001f) << "a width this small would be a ratio";
			TextLabel* label = makeLabel(width, mode);
			label->setText(c.text);
			EXPECT_EQ(shown(label), c.glyphs);
			EXPECT_EQ(label->textDisplayed, c.displayed);
			EXPECT_EQ(label->overflowText, c.overflow);
			EXPECT_FLOAT_EQ(label->lineWidth, metrics.advance(c.glyphs));
			EXPECT_FALSE(label->textChanged);
			EXPECT_EQ(label->contents->children.size(), c.glyphs.size());
		}
	}

	Font* font = nullptr;                // deleted at tear-down, after every label
	ComponentShaderText* shader = nullptr; // one count held by the test
	std::vector<NodeUI*> owned;
	Step step;
	Metrics metrics{fontSize};
};

} // namespace

// The game's score text in a wide label: eight glyph elements, the blank included, placed side by side.
TEST_F(TextLabelTest, ScoreTextInAWideLabel) {
	TextLabel* label = makeLabel(1000);
	EXPECT_FLOAT_EQ(label->getInnerHeight(), fontSize * 1.2f);
	label->setText("SCORE: 0");
	EXPECT_EQ(shown(label), L"SCORE: 0");
	EXPECT_EQ(label->textDisplayed, L"SCORE: 0");
	EXPECT_EQ(label->overflowText, L"");
	EXPECT_EQ(label->text, L"SCORE: 0");

	label->update(&step);
	float x = 0;
	for(UIGlyph* glyph : label->glyphs) {
		SCOPED_TRACE(static_cast<char>(glyph->character));
		EXPECT_EQ(glyph->parents.front()->translationVector, glm::vec3(x, 0, 0));
		x += std::floor(metrics.advance(glyph->character));
	}
	EXPECT_FLOAT_EQ(label->getContentsWidth(), metrics.advance(L"SCORE: 0"));
}

TEST_F(TextLabelTest, CharacterFitting) {
	const float wide = 1000;
	const std::vector<FitCase> cases = {
		{L"ab\ncd", [=](Metrics&) { return wide; }, L"ab", L"ab\n", L"cd"},
		{L"\nab", [=](Metrics&) { return wide; }, L"", L"\n", L"ab"},
		{L"", [=](Metrics&) { return wide; }, L"", L"", L""},
		// The third character no longer fits: the line holds advances, the test adds the bitmap width.
		{L"abcd", [](Metrics& m) { return m.advance(L"ab") + m.bitmap(L'c') - 0.5f; }, L"ab", L"ab", L"cd"},
		// Exactly fitting is placed.
		{L"abcd", [](Metrics& m) { return m.advance(L"ab") + m.bitmap(L'c'); }, L"abc", L"abc", L"d"},
		{L"W", [](Metrics& m) { return m.bitmap(L'W') - 1; }, L"", L"", L"W"},
	};
	checkFits(cases, TextLabel::CHARACTER);
}

TEST_F(TextLabelTest, WordFitting) {
	const float wide = 1000;
	const std::vector<FitCase> cases = {
		{L"aa bb cc", [](Metrics& m) { return m.advance(L"aa bb ") + m.bitmap(L"cc") - 0.5f; },
			L"aa bb ", L"aa bb \n", L"cc"},
		// A word that fits exactly is placed.
		{L"aa bb", [](Metrics& m) { return m.advance(L"aa ") + m.bitmap(L"bb"); }, L"aa bb", L"aa bb", L""},
		{L"aa bb", [=](Metrics&) { return wide; }, L"aa bb", L"aa bb", L""},
		// The empty word between two blanks gives a second blank.
		{L"a  b", [=](Metrics&) { return wide; }, L"a  b", L"a  b", L""},
		{L"a b ", [=](Metrics&) { return wide; }, L"a b", L"a b", L""},
		{L" a", [=](Metrics&) { return wide; }, L" a", L" a", L""},
		{L"wide word", [](Metrics& m) { return m.bitmap(L"wid"); }, L"", L"\n", L"wide word"},
		{L"", [=](Metrics&) { return wide; }, L"", L"", L""},
	};
	checkFits(cases, TextLabel::WORD);
}

// Any other mode places nothing.
TEST_F(TextLabelTest, UnknownWrapModeOverflowsEverything) {
	TextLabel* label = makeLabel(1000, static_cast<TextLabel::WrapMode>(5));
	label->setText(L"abc");
	EXPECT_TRUE(label->glyphs.empty());
	EXPECT_EQ(label->textDisplayed, L"");
	EXPECT_EQ(label->overflowText, L"abc");
}

TEST_F(TextLabelTest, SplitOnBlanks) {
	const std::vector<std::pair<std::wstring, std::vector<std::wstring>>> cases = {
		{L"a b ", {L"a", L"b"}},
		{L" a", {L"", L"a"}},
		{L"a  b", {L"a", L"", L"b"}},
		{L"", {}},
		{L"  ", {L"", L""}},
		{L"abc", {L"abc"}},
	};
	for(const auto& [text, pieces] : cases) {
		EXPECT_EQ(tessary::split(text, L' '), pieces) << std::string(text.begin(), text.end());
	}
}

// Glyph elements that a shorter text no longer needs wait in the pool and are taken again, last in first,
// before new ones are made.
TEST_F(TextLabelTest, GlyphPoolReusesElements) {
	TextLabel* label = makeLabel(1000);
	label->setText("abcd");
	const std::vector<UIGlyph*> first = label->glyphs;
	ASSERT_EQ(first.size(), 4u);

	label->setText("xy");
	EXPECT_EQ(shown(label), L"xy");
	ASSERT_EQ(label->unusedGlyphs.size(), 2u);
	// The line was cleared last first, so the pool took d, c, b, a and gives back a then b.
	EXPECT_EQ(label->glyphs, (std::vector<UIGlyph*>{first[0], first[1]}));
	for(UIGlyph* pooled : label->unusedGlyphs) {
		EXPECT_TRUE(pooled->parents.empty()) << "a pooled element is not in the tree";
	}

	label->setText("12345");
	EXPECT_EQ(shown(label), L"12345");
	EXPECT_TRUE(label->unusedGlyphs.empty());
	const std::set<UIGlyph*> before(first.begin(), first.end());
	int reused = 0;
	for(UIGlyph* glyph : label->glyphs) {
		reused += before.count(glyph) != 0 ? 1 : 0;
	}
	EXPECT_EQ(reused, 4);
	EXPECT_EQ(std::set<UIGlyph*>(label->glyphs.begin(), label->glyphs.end()).size(), 5u);
}

// A label as wide as its text never wraps: everything up to a line feed is placed, by character or word.
TEST_F(TextLabelTest, AutomaticWidthNeverWraps) {
	const std::wstring text = L"The quick brown fox jumps over the lazy dog again and again and again";
	TextLabel* byCharacter = makeLabel(-1);
	byCharacter->setText(text);
	EXPECT_EQ(shown(byCharacter), text);
	EXPECT_EQ(byCharacter->overflowText, L"");

	TextLabel* byWord = makeLabel(-1, TextLabel::WORD);
	byWord->setText(text);
	EXPECT_EQ(shown(byWord), text);
	EXPECT_EQ(byWord->overflowText, L"");

	TextLabel* twoLines = makeLabel(-1);
	twoLines->setText(L"first\nsecond");
	EXPECT_EQ(shown(twoLines), L"first");
	EXPECT_EQ(twoLines->overflowText, L"second");

	// The update sizes the label to its line.
	byCharacter->update(&step);
	EXPECT_FLOAT_EQ(byCharacter->getInnerWidth(), metrics.advance(text));
	EXPECT_EQ(shown(byCharacter), text);
}

// Placement uses whole-pixel glyph widths while the line width keeps the fractions.
TEST_F(TextLabelTest, FractionalAdvanceIsPlacedTruncated) {
	Glyph* quad = font->getMeshInterfaceForChar(L'A');
	quad->advance.x = 13 * 64 + 8; // 13.125 pixels
	TextLabel* label = makeLabel(1000);
	label->setText("AAA");
	EXPECT_FLOAT_EQ(label->lineWidth, 3 * 13.125f);
	label->update(&step);
	for(size_t i = 0; i < label->glyphs.size(); ++i) {
		EXPECT_EQ(label->glyphs[i]->getWidth(true, true), 13.0f);
		EXPECT_EQ(label->glyphs[i]->parents.front()->translationVector.x, 13.0f * i);
	}
}

// Bytes above 7F are sign-extended into 16-bit characters.
TEST_F(TextLabelTest, NarrowTextIsWidened) {
	TextLabel* label = makeLabel(-1);
	label->setText(std::string("A\x7f\x80\xe9"));
	EXPECT_EQ(label->text, (std::wstring{L'A', wchar_t(0x7F), wchar_t(0xFF80), wchar_t(0xFFE9)}));
}

// A font whose file is missing serves empty glyphs: the label places them all, zero wide, without drawing
// anything or failing.
TEST_F(TextLabelTest, FontWithoutFacePlacesEmptyGlyphs) {
	LogCapture log;
	auto* missing = new Font("no-such-font.ttf", fontSize, false);
	EXPECT_EQ(log.errors(), (std::vector<std::string>{"Couldn't load font: no-such-font.ttf"}));
	auto* label = new TextLabel(world, missing, shader, 50);
	owned.push_back(label);
	label->wrapMode = TextLabel::WORD;
	label->setText("ab cd");
	std::wstring placed;
	for(UIGlyph* glyph : label->glyphs) {
		placed.push_back(glyph->character);
		EXPECT_EQ(glyph->getWidth(true, true), 0.0f);
	}
	EXPECT_EQ(placed, L"ab cd");
	EXPECT_EQ(label->lineWidth, 0.0f);
	EXPECT_EQ(label->overflowText, L"");
	label->update(&step);
	owned.pop_back();
	delete label;
	delete missing;
}

// The label holds one count on the text shader and every glyph element exactly one more, pooled or shown;
// each glyph element also counts the quad it shows. Deleting the label gives every count back.
TEST_F(TextLabelTest, CountsOnShaderAndQuadsAreBalanced) {
	const int shaderBase = shader->referenceCount;
	Glyph* quadA = font->getMeshInterfaceForChar(L'a');
	Glyph* quadB = font->getMeshInterfaceForChar(L'b');
	const int baseA = quadA->referenceCount;
	const int baseB = quadB->referenceCount;

	auto* label = new TextLabel(world, font, shader, 1000);
	EXPECT_EQ(shader->referenceCount, shaderBase + 1);
	label->setText("aab");
	EXPECT_EQ(shader->referenceCount, shaderBase + 4);
	EXPECT_EQ(quadA->referenceCount, baseA + 2);
	EXPECT_EQ(quadB->referenceCount, baseB + 1);

	// Pooled elements keep their shader count and their quad's; the reused one (the first a, pooled
	// last) gives back its old quad's count.
	label->setText("b");
	EXPECT_EQ(shader->referenceCount, shaderBase + 4);
	EXPECT_EQ(quadA->referenceCount, baseA + 1) << "the reused element showed an a";
	EXPECT_EQ(quadB->referenceCount, baseB + 2);
	label->setText("bbb");
	EXPECT_EQ(quadA->referenceCount, baseA);
	EXPECT_EQ(quadB->referenceCount, baseB + 3);

	label->setText("");
	delete label;
	EXPECT_EQ(shader->referenceCount, shaderBase);
	EXPECT_EQ(quadA->referenceCount, baseA);
	EXPECT_EQ(quadB->referenceCount, baseB);
}

// The label is the last holder of an auto-released shader: it goes when the label and its glyph elements
// are gone, not before.
TEST_F(TextLabelTest, LabelKeepsItsShaderAlive) {
	auto* own = new ComponentShaderText();
	auto* label = new TextLabel(world, font, own, 1000);
	label->setText("hi");
	label->setText("h"); // one glyph element pooled
	EXPECT_EQ(own->referenceCount, 3);
	const size_t shadersBefore = Shader::allShaders.size();
	delete label;
	EXPECT_EQ(Shader::allShaders.size(), shadersBefore - 1);
}

// The score label of a heads-up layout gets its text while its ratio width still resolves to 0: it shows
// the text once the layer has a size, in the same update.
TEST_F(TextLabelTest, RatioWidthLabelShowsTextOnceSized) {
	auto* layer = new UILayer(0, 0, 0, 0);
	auto* hud = new VerticalLinearLayout(layer->world);
	auto* label = new TextLabel(layer->world, font, shader, 1.0f);
	label->setText("SCORE: 0");
	EXPECT_TRUE(label->glyphs.empty());
	EXPECT_EQ(label->overflowText, L"SCORE: 0");
	hud->addChild(label);
	layer->addChild(hud);
	layer->update(&step);
	EXPECT_TRUE(label->glyphs.empty()) << "nothing fits while the layer is 0 wide";

	layer->resize(0, 800, 0, 600);
	layer->update(&step);
	EXPECT_EQ(label->getInnerWidth(), 800.0f);
	EXPECT_EQ(shown(label), L"SCORE: 0");
	EXPECT_EQ(label->overflowText, L"");

	// A narrower layer fits the text again, from the start.
	const float narrow = metrics.advance(L"SCORE") + metrics.bitmap(L':');
	layer->resize(0, narrow, 0, 600);
	layer->update(&step);
	EXPECT_EQ(shown(label), L"SCORE:");
	EXPECT_EQ(label->overflowText, L" 0");
	delete layer;
}

// Red text over a blue background element, drawn through the layer and read back from the window; the same
// after the layer was unloaded and loaded again (new programs, new vertex arrays for the glyph quads).
TEST_F(TextLabelTest, LabelDrawnOverBackground) {
	auto* layer = new UILayer(0, 0, 0, 0);
	layer->resize(0, WIDTH, 0, HEIGHT);
	auto* background = new NodeUI(layer->world, false);
	background->setPixelWidth(WIDTH);
	background->setPixelHeight(HEIGHT);
	background->setBackgroundColour(0, 0, 1, 1);
	layer->addChild(background);
	auto* label = new TextLabel(layer->world, font, shader, 100);
	label->setText("H");
	background->addChild(label);
	const glm::ivec2 pen(10, 20); // pixels: the label's origin, on the baseline
	label->translatePhysical(static_cast<float>(pen.x), static_cast<float>(pen.y), 0, false);
	shader->textComponent->textColor = glm::vec3(1, 0, 0);

	// Every texel of the glyph's bitmap that is fully covered or not covered at all, at its pixel.
	const auto drawAndCheck = [&]() {
		layer->update(&step);
		glViewport(0, 0, WIDTH, HEIGHT);
		glClearColor(0, 0, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		glEnable(GL_BLEND);
		glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
		MatrixStack stack;
		RenderOptions options;
		layer->render(&stack, &options);
		glDisable(GL_BLEND);

		FT_GlyphSlot slot = metrics.render(L'H');
		const FT_Bitmap& bitmap = slot->bitmap;
		int covered = 0;
		int uncovered = 0;
		for(unsigned int row = 0; row < bitmap.rows; ++row) {
			for(unsigned int col = 0; col < bitmap.width; ++col) {
				const unsigned char coverage = bitmap.buffer[row * static_cast<unsigned int>(bitmap.pitch) + col];
				const int x = pen.x + slot->bitmap_left + static_cast<int>(col);
				const int y = pen.y + slot->bitmap_top - 1 - static_cast<int>(row);
				const std::array<int, 4> pixel = DrawSupport::readPixel(x, y);
				if(coverage == 255) {
					++covered;
					EXPECT_EQ(pixel, (std::array<int, 4>{255, 0, 0, 255})) << x << ", " << y;
				} else if(coverage == 0) {
					++uncovered;
					EXPECT_EQ(pixel, (std::array<int, 4>{0, 0, 255, 255})) << x << ", " << y;
				}
			}
		}
		EXPECT_GT(covered, 10);
		EXPECT_GT(uncovered, 10);
		// Away from the text: the background.
		EXPECT_EQ(DrawSupport::readPixel(60, 45), (std::array<int, 4>{0, 0, 255, 255}));
	};

	layer->load();
	{
		SCOPED_TRACE("first load");
		drawAndCheck();
	}
	layer->unload();
	layer->load();
	{
		SCOPED_TRACE("reloaded");
		drawAndCheck();
	}
	delete layer;
}

// The game's heads-up display: a picture-cached column as large as the layer, with a top margin, holding a
// centred score label of ratio width whose text was set before any of them had a size. The first frame
// already shows the text, centred at the top; after the window narrows, the text is centred anew.
TEST_F(TextLabelTest, ScoreHudShowsFromTheFirstFrame) {
	const int smallSize = 10; // pixels: "SCORE: 0" fits the window
	auto* smallFont = new Font(fontPath, smallSize, false);
	Metrics small(smallSize);
	const float textWidth = small.advance(L"SCORE: 0");
	ASSERT_LT(textWidth, 48.0f);

	auto* layer = new UILayer(0, 0, 0, 0);
	auto* hud = new VerticalLinearLayout(layer->world);
	hud->setHeight(1.0f);
	hud->setWidth(1.0f);
	hud->marginTop.setValue(0.1f);
	hud->renderMode = NodeUI::TEXTURE;
	hud->frameDirty = true;
	hud->verticalAlignment = VerticalAlignment::TOP;
	auto* label = new TextLabel(layer->world, smallFont, shader, 1.0f);
	label->horizontalAlignment = HorizontalAlignment::CENTER;
	label->setText("SCORE: 0");
	label->applyToChildren(&NodeUI::invalidate, true);
	hud->addChild(label);
	layer->addChild(hud);
	layer->load();
	shader->textComponent->textColor = glm::vec3(1, 0, 0);

	// The smallest box around the red pixels of one frame, faint anti-aliased edges included.
	struct Box {
		int left = 1 << 20, right = -1, bottom = 1 << 20, top = -1, count = 0;
	};
	const auto frame = [&](int width) {
		layer->resize(0, static_cast<float>(width), 0, HEIGHT);
		layer->update(&step);
		glViewport(0, 0, width, HEIGHT); // the window narrowed with the layer
		glClearColor(0, 0, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		glEnable(GL_BLEND);
		glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
		MatrixStack stack;
		RenderOptions options;
		layer->render(&stack, &options);
		glDisable(GL_BLEND);
		Box box;
		for(int y = 0; y < HEIGHT; ++y) {
			for(int x = 0; x < WIDTH; ++x) {
				const std::array<int, 4> p = DrawSupport::readPixel(x, y);
				if(p[0] > 40 && p[1] < 30 && p[2] < 30) {
					box = {std::min(box.left, x), std::max(box.right, x), std::min(box.bottom, y),
						std::max(box.top, y), box.count + 1};
				}
			}
		}
		return box;
	};

	// The line's baseline lies one label height (1.2 x the size) below the top margin.
	const float baseline = HEIGHT * 0.9f - smallSize * 1.2f;
	for(int width : {WIDTH, 56}) {
		SCOPED_TRACE(width);
		const Box box = frame(width);
		EXPECT_GT(box.count, 20);
		const float penLeft = width * 0.5f - textWidth * 0.5f;
		EXPECT_GE(box.left, penLeft - 1);
		EXPECT_LE(box.right, penLeft + textWidth + 1);
		EXPECT_NEAR((box.left + box.right + 1) * 0.5f, width * 0.5f, 2.0f);
		EXPECT_GE(box.bottom, baseline - 1);
		EXPECT_LE(box.top, baseline + smallSize + 1);
	}
	delete layer;
	delete smallFont;
}
