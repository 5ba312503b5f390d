// Scenarios read from small files: what gets filed and reported for good and bad files, replaced entries,
// typed lookups with their two warnings and DEFAULT fallbacks, load and unload once per asset, and the
// built-in DEFAULT assets (made once, loaded, outliving every scenario).

#include "content/Scenario.h"

#include "content/Asset.h"
#include "content/AssetAudio.h"
#include "content/AssetConversation.h"
#include "content/AssetFont.h"
#include "content/AssetMesh.h"
#include "content/AssetTexture.h"
#include "content/AssetTextureSampler.h"
#include "audio/OpenAL_Sound.h"
#include "render/Texture.h"
#include "render/TextureSampler.h"
#include "render/TriMesh.h"
#include "support/ContentEngine.h"
#include "support/JsonText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/Font.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Called during static initialization, so its work is done before any test in this file runs; the
// returned flag itself is not read here.
const bool engine = ContentEngine::install();

// What probe assets did, in order: "load <tag>", "unload <tag>", "delete <tag>".
std::vector<std::string> journal;

// A kind of the tests' own, registered as "probe", that writes its "tag" into the journal.
class ProbeAsset : public Asset {
public:
	// An entry without "tag" gets the empty text, so its journal lines end right after the verb,
	// as in "load ".
	ProbeAsset(Json::Value json, Scenario* scenario) : Asset(json, scenario), tag(json.get("tag", "").asString()) {}
	// The journal line lets the tests see when the scenario frees an asset, e.g. "delete first"
	// the moment a later entry with the same type and id replaces it.
	~ProbeAsset() override { journal.push_back("delete " + tag); }
	// The guard writes a line only when the asset is not yet loaded, so two scenario loads give
	// one "load" line each; the base load still runs every time.
	void load() override {
		if(!loaded) {
			journal.push_back("load " + tag);
		}
		NodeLoadable::load();
	}
	// Mirrors load: a line only while loaded, so an unload before any load, or a second unload,
	// adds nothing to the journal.
	void unload() override {
		if(loaded) {
			journal.push_back("unload " + tag);
		}
		NodeLoadable::unload();
	}
	// The entry's "tag" text, kept so tagOf can tell two entries with the same id apart.
	std::string tag;
};

// Registered at static initialization so that scenario files naming "probe" find a maker; SetUp
// asserts the result so a failed registration stops every test at once.
const bool probeRegistered =
	Asset::registerType("probe", [](Json::Value json, Scenario* scenario) -> Asset* { return new ProbeAsset(json, scenario); });

// The filed assets as "type/id", in map order.
std::vector<std::string> filed(const Scenario& scenario) {
	std::vector<std::string> out;
	for(const auto& byType : scenario.assets) {
		for(const auto& byId : byType.second) {
			out.push_back(byType.first + "/" + byId.first);
		}
	}
	return out;
}

// The cast gives null both for a missing id and for an asset that is not a probe, and either case
// reads as "none".
std::string tagOf(Scenario& scenario, const std::string& id) {
	auto* probe = dynamic_cast<ProbeAsset*>(scenario.getAsset("probe", id));
	return probe != nullptr ? probe->tag : "none";
}

// SetUp empties the journal so each test sees only its own lines. TearDown clears
// Scenario::current because the typed lookups read it, and tests point it at scenarios that die
// with the test.
class ScenarioTest : public ::testing::Test {
protected:
	void SetUp() override {
		ASSERT_TRUE(probeRegistered);
		journal.clear();
	}
	void TearDown() override { Scenario::current = nullptr; }
};

} // namespace

TEST_F(ScenarioTest, filesWhatTheFileDeclaresAndReportsWhatItCannotRead) {
	struct Case {
		const char* name;
		const char* file; // nullptr: no file at all
		std::vector<std::string> filed;
		std::vector<std::string> errors;
	};
	// Nested deeper than the JSON reader takes (its stack limit is 1000), inside an otherwise good entry.
	const std::string tooDeep = R"({"assets": [{"type": "probe", "id": "a", "tag": )" + nestedArrays(1001) + "}]}";
	// Built once so the "nested too deep" case can compare its error against the same reader text.
	const std::string tooDeepError = "JSON parse failed: " + TOO_DEEP_ERROR;
	// In "valid", the entry without an id is filed as NO_ID and the extra "title" key is ignored;
	// the missing-file case logs two errors because the read still parses the empty text.
	const Case cases[] = {
		{"valid", R"({"assets": [
			{"type": "probe", "id": "b", "tag": "1"},
			// comments are accepted
			{"type": "probe", "id": "a", "tag": "2"},
			{"type": "conversation", "id": "intro"},
			{"type": "probe", "tag": "no id"}
		], "title": "ignored"})",
			{"conversation/intro", "probe/NO_ID", "probe/a", "probe/b"}, {}},
		{"empty list", R"({"assets": []})", {}, {}},
		{"not JSON", R"({"assets": [)", {},
			{"JSON parse failed: * Line 1, Column 13\n  Syntax error: value, object or array expected.\n"}},
		{"nested too deep", tooDeep.c_str(), {}, {tooDeepError}},
		{"missing file", nullptr, {},
			{"File \"scenario.json\" could not be opened for reading.",
			 "JSON parse failed: * Line 1, Column 1\n  Syntax error: value, object or array expected.\n"}},
		{"no assets key", R"({"other": 1})", {}, {}},
		{"assets a number", R"({"assets": 5})", {}, {}},
		{"assets a text", R"({"assets": "probe"})", {}, {}},
		{"assets an empty object", R"({"assets": {}})", {}, {}},
		{"assets an object", R"({"assets": {"a": {"type": "probe"}}})", {},
			{"Scenario \"scenario.json\": \"assets\" is not an array; no assets read."}},
		{"root an array", R"([{"type": "probe"}])", {},
			{"Scenario \"scenario.json\" is not a JSON object; no assets read."}},
		{"root null", R"(null)", {}, {}},
		{"unregistered type between two good entries", R"({"assets": [
			{"type": "probe", "id": "first"},
			{"type": "sprite", "id": "middle"},
			{"type": "probe", "id": "last"}
		]})",
			{"probe/first", "probe/last"}, {"Asset type \"sprite\" is unregistered; asset not allocated."}},
		{"duplicate type and id", R"({"assets": [
			{"type": "probe", "id": "x", "tag": "first"},
			{"type": "conversation", "id": "x"},
			{"type": "probe", "id": "x", "tag": "second"}
		]})",
			{"conversation/x", "probe/x"}, {}},
		{"entries of the wrong JSON kind", R"({"assets": [
			5,
			{"type": "probe", "id": "kept"},
			{"type": ["probe"]},
			null,
			{"type": "font", "size": "big"}
		]})",
			{"probe/kept"},
			{"Scenario \"scenario.json\": asset 0 skipped: in Json::Value::find(begin, end): requires objectValue or nullValue",
			 "Scenario \"scenario.json\": asset 2 skipped: Type is not convertible to string",
			 "Asset type \"NO_TYPE\" is unregistered; asset not allocated.",
			 "Scenario \"scenario.json\": asset 4 skipped: Value is not convertible to Int."}},
		{"a conversation with a refused condition", R"({"assets": [
			{"type": "conversation", "id": "bad", "dialogue": [{"text": ["a"], "conditions": [{"type": "less"}]}]},
			{"type": "conversation", "id": "good"}
		]})",
			{"conversation/good"}, {"Scenario \"scenario.json\": asset 0 skipped: invalid trigger type"}},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		// Removes the previous case's file so that the "missing file" case really finds nothing.
		std::remove("scenario.json");
		if(c.file != nullptr) {
			TempDir::writeFile("scenario.json", c.file);
		}
		LogCapture log;
		// A fresh scenario for each case; construction only files the entries, as the check on
		// loaded below shows.
		Scenario scenario("scenario.json");
		EXPECT_EQ(filed(scenario), c.filed);
		EXPECT_EQ(log.errors(), c.errors);
		EXPECT_EQ(scenario.src, "scenario.json");
		EXPECT_FALSE(scenario.loaded);
	}
}

// Replacement frees the earlier object at once: only probes write to the journal, so the texture
// replacement shows up in its src instead.
TEST_F(ScenarioTest, aLaterEntryWithTheSameTypeAndIdReplacesAndFreesTheEarlierOne) {
	TempDir::writeFile("scenario.json", R"({"assets": [
		{"type": "probe", "id": "x", "tag": "first"},
		{"type": "probe", "id": "y", "tag": "other"},
		{"type": "probe", "id": "x", "tag": "second"},
		{"type": "texture", "id": "x", "src": "a.png"},
		{"type": "texture", "id": "x", "src": "b.png"}
	]})");
	{
		Scenario scenario("scenario.json");
		// Five entries give three filed assets: the second "probe/x" and the second "texture/x"
		// each take over an earlier slot.
		EXPECT_EQ(filed(scenario), (std::vector<std::string>{"probe/x", "probe/y", "texture/x"}));
		EXPECT_EQ(tagOf(scenario, "x"), "second");
		EXPECT_EQ(dynamic_cast<AssetTexture*>(scenario.getAsset("texture", "x"))->texture->src, "assets/textures/b.png");
		EXPECT_EQ(journal, std::vector<std::string>{"delete first"});
		// Cleared so that the check after the block sees only what the scenario's destructor
		// deletes.
		journal.clear();
	}
	// The rest goes with the scenario, in map order.
	EXPECT_EQ(journal, (std::vector<std::string>{"delete second", "delete other"}));
}

TEST_F(ScenarioTest, loadAndUnloadReachEachAssetOnceInMapOrder) {
	TempDir::writeFile("scenario.json", R"({"assets": [
		{"type": "probe", "id": "b", "tag": "b"},
		{"type": "probe", "id": "a", "tag": "a"},
		{"type": "texture", "id": "t"}
	]})");
	Scenario scenario("scenario.json");
	Texture* texture = dynamic_cast<AssetTexture*>(scenario.getAsset("texture", "t"))->texture;
	// Unloading a scenario that was never loaded reaches no probe, so the journal stays empty.
	scenario.unload(); // never loaded: nothing happens
	EXPECT_TRUE(journal.empty());
	// The second load and the second unload add no lines; "a" precedes "b" although the file lists
	// "b" first, because assets are reached in map order.
	scenario.load();
	scenario.load();
	EXPECT_TRUE(scenario.loaded);
	EXPECT_TRUE(texture->loaded);
	scenario.unload();
	scenario.unload();
	EXPECT_FALSE(scenario.loaded);
	EXPECT_FALSE(texture->loaded);
	EXPECT_EQ(journal, (std::vector<std::string>{"load a", "load b", "unload a", "unload b"}));
}

// Ids are case-sensitive ("Intro" misses), and a missing type gives a warning of its own instead
// of the id warning.
TEST_F(ScenarioTest, getAssetWarnsAboutAMissingTypeOrId) {
	TempDir::writeFile("scenario.json", R"({"assets": [{"type": "conversation", "id": "intro"}]})");
	Scenario scenario("scenario.json");
	LogCapture log;
	EXPECT_NE(dynamic_cast<AssetConversation*>(scenario.getAsset("conversation", "intro")), nullptr);
	EXPECT_EQ(scenario.getAsset("conversation", "Intro"), nullptr);
	EXPECT_EQ(scenario.getAsset("texture", "intro"), nullptr);
	EXPECT_EQ(log.warnings(), (std::vector<std::string>{
		"No asset with the id \"Intro\" found for type \"conversation\".",
		"No asset of type \"texture\" found."}));
}

// Each typed lookup: a filed asset, an id it lacks, an id filed under another type, and a scenario
// without that type. Misses give getAsset's warning, then the lookup's own, and the DEFAULT asset.
TEST_F(ScenarioTest, typedLookupsFallBackToTheDefaultAssetsAfterTwoWarnings) {
	TempDir::writeFile("scenario.json", R"({"assets": [
		{"type": "texture", "id": "sky"},
		{"type": "audio", "id": "song"},
		{"type": "font", "id": "menu"},
		{"type": "mesh", "id": "ship"}
	]})");
	TempDir::writeFile("empty.json", R"({"assets": []})");
	Scenario scenario("scenario.json");
	Scenario empty("empty.json");
	struct Case {
		const char* type;
		const char* name;
		const char* filedId;
		const char* otherTypesId;
		// Wraps the static typed getter, which searches Scenario::current rather than a scenario
		// passed in.
		std::function<Asset*(const std::string&)> lookup;
		// The built-in DEFAULT asset of that type, expected on every miss.
		Asset* fallback;
	};
	const Case cases[] = {
		{"texture", "Texture", "sky", "song", [](const std::string& id) { return Scenario::getTexture(id); },
			Scenario::defaultTexture},
		{"audio", "Audio", "song", "menu", [](const std::string& id) { return Scenario::getAudio(id); },
			Scenario::defaultAudio},
		{"font", "Font", "menu", "ship", [](const std::string& id) { return Scenario::getFont(id); },
			Scenario::defaultFont},
		{"mesh", "Mesh", "ship", "sky", [](const std::string& id) { return Scenario::getMesh(id); },
			Scenario::defaultMesh},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.type);
		std::string type = c.type;
		ASSERT_NE(c.fallback, nullptr);
		// The lookup searches this scenario until the switch to the empty one further down.
		Scenario::current = &scenario;
		{
			LogCapture log;
			// A hit returns the very object that is filed and logs nothing at all, warnings or
			// otherwise.
			EXPECT_EQ(c.lookup(c.filedId), scenario.assets.at(type).at(c.filedId));
			EXPECT_TRUE(log.messages.empty());
		}
		// "CLOUDS" is absent everywhere, and otherTypesId is filed only under another type, which
		// shows the search stays within one type.
		for(const std::string& id : std::vector<std::string>{"CLOUDS", c.otherTypesId}) {
			LogCapture log;
			EXPECT_EQ(c.lookup(id), c.fallback);
			EXPECT_EQ(log.warnings(), (std::vector<std::string>{
				"No asset with the id \"" + id + "\" found for type \"" + type + "\".",
				std::string(c.name) + " \"" + id + "\" not found."}));
		}
		// In a scenario without the type, the first warning names the missing type rather than the
		// id.
		Scenario::current = &empty;
		{
			LogCapture log;
			EXPECT_EQ(c.lookup("CLOUDS"), c.fallback);
			EXPECT_EQ(log.warnings(), (std::vector<std::string>{
				"No asset of type \"" + type + "\" found.", std::string(c.name) + " \"CLOUDS\" not found."}));
		}
	}
}

TEST_F(ScenarioTest, aDefaultIdInTheFileIsAnOrdinaryEntryThatWinsItsLookup) {
	TempDir::writeFile("scenario.json", R"({"assets": [{"type": "texture", "id": "DEFAULT", "src": "mine.png"}]})");
	Scenario scenario("scenario.json");
	Scenario::current = &scenario;
	// A file entry with the id DEFAULT is found like any other and shadows the built-in asset of
	// that name.
	AssetTexture* found = Scenario::getTexture("DEFAULT");
	EXPECT_NE(found, Scenario::defaultTexture);
	EXPECT_EQ(found->texture->src, "assets/textures/mine.png");
	// Any other missing id still falls back to the built-in default.
	EXPECT_EQ(Scenario::getTexture("elsewhere"), Scenario::defaultTexture);
}

// The DEFAULT assets are made by the first scenario only, loaded at once, and outlive every scenario.
TEST_F(ScenarioTest, theDefaultAssetsAreMadeOnceLoadedAndOutliveTheScenario) {
	TempDir::writeFile("empty.json", R"({"assets": []})");
	{
		// The first scenario is destroyed at once, to show that the defaults it made survive it.
		Scenario first("empty.json");
	}
	ASSERT_EQ(Scenario::defaultAssets.size(), 5u);
	// A copy of the pointers, so that the second scenario can be checked for making no new ones.
	const std::vector<Asset*> made = Scenario::defaultAssets;
	EXPECT_EQ(made, (std::vector<Asset*>{Scenario::defaultTexture, Scenario::defaultTextureSampler,
		Scenario::defaultAudio, Scenario::defaultFont, Scenario::defaultMesh}));
	{
		LogCapture log;
		// A later scenario reuses the defaults without any warning or error and files nothing of
		// its own.
		Scenario second("empty.json");
		EXPECT_EQ(Scenario::defaultAssets, made);
		EXPECT_TRUE(log.warnings().empty());
		EXPECT_TRUE(log.errors().empty());
		EXPECT_TRUE(second.assets.empty());
	}
	for(Asset* asset : made) {
		SCOPED_TRACE(asset->type);
		EXPECT_EQ(asset->id, "DEFAULT");
		EXPECT_TRUE(asset->loaded);
	}
	// The relative source is joined onto the texture folder as written: "assets/textures/"
	// followed by "../engine basics/img_mottle.jpg".
	EXPECT_EQ(Scenario::defaultTexture->texture->src, "assets/textures/../engine basics/img_mottle.jpg");
	EXPECT_TRUE(Scenario::defaultTexture->texture->useMipmaps);
	ASSERT_NE(Scenario::defaultTextureSampler->sampler, nullptr);
	EXPECT_EQ(Scenario::defaultTextureSampler->sampler->texture->src, "assets/textures/../engine basics/img_mottle.jpg");
	EXPECT_EQ(Scenario::defaultAudio->sound->category, "other");
	EXPECT_EQ(Scenario::defaultFont->font->size, 24);
	EXPECT_NE(Scenario::defaultFont->font->face, nullptr);
	ASSERT_EQ(Scenario::defaultMesh->meshes.size(), 1u);
	EXPECT_TRUE(Scenario::defaultMesh->meshes[0]->loaded);
}

// A stand-in texture that was never uploaded draws black; the DEFAULT texture holds the mottle's colours
// on the GPU from the start.
TEST_F(ScenarioTest, theDefaultTextureIsUploadedWithTheMottle) {
	TempDir::writeFile("empty.json", R"({"assets": []})");
	Scenario scenario("empty.json");
	Texture* texture = Scenario::defaultTexture->texture;
	ASSERT_TRUE(glIsTexture(texture->textureId));
	glBindTexture(GL_TEXTURE_2D, texture->textureId);
	GLint width = 0;
	GLint height = 0;
	glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
	glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
	ASSERT_EQ(width, 128);
	ASSERT_EQ(height, 128);
	// Four bytes a pixel: 128 x 128 x 4 = 65536 bytes.
	std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 4));
	// Tells GL to pack rows with no padding, matching the buffer sized above.
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
	// The mottle runs between a deep and a pale violet: every pixel has some colour, blue above green.
	for(size_t i = 0; i < pixels.size(); i += 4) {
		// The red, green and blue bytes of each pixel must sum above 150.
		ASSERT_GT(pixels[i] + pixels[i + 1] + pixels[i + 2], 150) << "pixel " << i / 4;
		ASSERT_GT(pixels[i + 2], pixels[i + 1]) << "pixel " << i / 4;
	}
}

// Every kind built from a file, loaded, unloaded and destroyed with its scenario; the sanitizer run fails
// on any leak or freed-memory use on the way.
TEST_F(ScenarioTest, aScenarioWithEveryKindIsBuiltLoadedAndDestroyed) {
	// The sampler definition sits in the texture folder, since the entry's "src" of "panel.def" is
	// resolved there.
	TempDir::writeFile("assets/textures/panel.def", R"({"t": "../engine basics/img_mottle.jpg", "w": 64})");
	// The smallest mesh file: one object with three vertices and one face.
	TempDir::writeFile("assets/meshes/tri.obj", "o one\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
	// The two "mesh/tri" entries share type and id, so eight assets are filed from nine entries.
	TempDir::writeFile("scenario.json", R"({"assets": [
		{"type": "texture", "id": "mottle", "src": "../engine basics/img_mottle.jpg"},
		{"type": "texture", "id": "sliced", "src": "../engine basics/img_mottle.jpg", "nineSliced": true},
		{"type": "textureSampler", "id": "panel", "src": "panel.def"},
		{"type": "audio", "id": "scene", "src": "../engine basics/SCENE.ogg"},
		{"type": "audio", "id": "music", "src": "../engine basics/SCENE.ogg", "stream": true, "category": "music"},
		{"type": "font", "id": "sans", "src": "../engine basics/OpenSans-Regular.ttf", "size": 12},
		{"type": "conversation", "id": "intro", "dialogue": [{"text": ["hi"], "triggers": [{"type": "t"}],
			"conditions": [{"type": "equality"}]}], "options": [{}]},
		{"type": "mesh", "id": "tri", "src": "tri.obj"},
		{"type": "mesh", "id": "tri", "src": "tri.obj"}
	]})");
	// Made with new so that its deletion happens at a known point, after the unload.
	auto* scenario = new Scenario("scenario.json");
	EXPECT_EQ(filed(*scenario), (std::vector<std::string>{"audio/music", "audio/scene", "conversation/intro",
		"font/sans", "mesh/tri", "texture/mottle", "texture/sliced", "textureSampler/panel"}));
	scenario->load();
	// After the scenario's load, every filed asset reports loaded, whatever its kind.
	for(auto& byType : scenario->assets) {
		for(auto& byId : byType.second) {
			EXPECT_TRUE(byId.second->loaded) << byType.first << "/" << byId.first;
		}
	}
	EXPECT_TRUE(dynamic_cast<AssetTexture*>(scenario->getAsset("texture", "sliced"))->texture->loaded);
	scenario->unload();
	// The deletion frees every kind together with its scenario; the DEFAULT assets stay behind.
	delete scenario;
}
