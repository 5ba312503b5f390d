// The asset type registry: the six built-in kinds registered before main, refused duplicate
// registrations, creation by exact type text, and the id and type every asset reads.

#include "content/Asset.h"
#include "content/AssetTexture.h"
#include "support/JsonText.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The comparison with BUILT_IN depends on order: factories must yield its keys in this sorted
// order.
std::vector<std::string> registeredTypes() {
	std::vector<std::string> types;
	for(const auto& entry : Asset::factories) {
		types.push_back(entry.first);
	}
	return types;
}

const std::vector<std::string> BUILT_IN = {"audio", "conversation", "font", "mesh", "texture", "textureSampler"};

// A kind of its own, to see what the registry hands to a factory.
class ProbeAsset : public Asset {
public:
	// received keeps the object the factory was given, so the test can compare it with the one
	// passed to create.
	ProbeAsset(Json::Value json, Scenario* scenario) : Asset(json, scenario), received(json) {}
	Json::Value received;
};

// The tests only compare this pointer with the one the asset keeps.
Scenario* const SOME_SCENARIO = reinterpret_cast<Scenario*>(0x1234);

} // namespace

TEST(Asset, theSixBuiltInKindsAreRegisteredBeforeMain) {
	EXPECT_TRUE(Asset::typesRegistered);
	EXPECT_EQ(registeredTypes(), BUILT_IN);
}

TEST(Asset, registeringTheBuiltInKindsAgainStopsAtTheFirstAndChangesNothing) {
	LogCapture log;
	// The call returns false at its first duplicate, and exactly one error is logged. The one
	// error names texture, the first kind it tries to register again. The registry must still hold
	// the same six kinds afterwards.
	EXPECT_FALSE(Asset::registerBuiltInTypes());
	EXPECT_EQ(log.errors(), std::vector<std::string>{"Asset type registration failed; type \"texture\" already registered."});
	EXPECT_EQ(registeredTypes(), BUILT_IN);
	// The kept factory is still the texture kind's.
	std::unique_ptr<Asset> asset(Asset::create(parseJson(R"({"type": "texture", "src": "a.png"})"), nullptr));
	EXPECT_NE(dynamic_cast<AssetTexture*>(asset.get()), nullptr);
}

TEST(Asset, aRegisteredKindIsCreatedWithTheObjectAndTheScenario) {
	LogCapture log;
	int calls = 0;
	// calls is captured by reference, so the test can count how often create reaches this factory.
	ASSERT_TRUE(Asset::registerType("probe", [&calls](Json::Value json, Scenario* scenario) -> Asset* {
		++calls;
		return new ProbeAsset(json, scenario);
	}));
	Json::Value json = parseJson(R"({"type": "probe", "id": "p1", "extra": [1, 2]})");
	std::unique_ptr<Asset> asset(Asset::create(json, SOME_SCENARIO));
	auto* probe = dynamic_cast<ProbeAsset*>(asset.get());
	ASSERT_NE(probe, nullptr);
	EXPECT_EQ(calls, 1);
	EXPECT_EQ(probe->received, json);
	EXPECT_EQ(probe->scenario, SOME_SCENARIO);
	EXPECT_EQ(probe->id, "p1");
	EXPECT_EQ(probe->type, "probe");

	// A second registration of the same text keeps the first factory.
	EXPECT_FALSE(Asset::registerType("probe", [](Json::Value, Scenario*) -> Asset* { return nullptr; }));
	EXPECT_EQ(log.errors(), std::vector<std::string>{"Asset type registration failed; type \"probe\" already registered."});
	std::unique_ptr<Asset> again(Asset::create(json, SOME_SCENARIO));
	EXPECT_NE(again, nullptr);
	// 2 shows the second create went through the first factory, the one that counts.
	EXPECT_EQ(calls, 2);
	// The registry is static, so the probe kind is removed by hand; otherwise it would stay for
	// the tests that follow.
	Asset::factories.erase("probe");
}

TEST(Asset, unregisteredOrMissingTypesAreReportedAndMakeNothing) {
	struct Case {
		const char* json;
		const char* error;
	};
	// Lookup is by exact text, so "Texture" does not match "texture". A missing type reads as
	// "NO_TYPE" and a null one as an empty string, and each is reported under that text.
	const Case cases[] = {
		{R"({"type": "Texture", "id": "sky"})", "Asset type \"Texture\" is unregistered; asset not allocated."},
		{R"({"id": "sky"})", "Asset type \"NO_TYPE\" is unregistered; asset not allocated."},
		{R"({"type": null})", "Asset type \"\" is unregistered; asset not allocated."},
		{R"({"type": "sprite"})", "Asset type \"sprite\" is unregistered; asset not allocated."},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.json);
		LogCapture log;
		EXPECT_EQ(Asset::create(parseJson(c.json), SOME_SCENARIO), nullptr);
		EXPECT_EQ(log.errors(), std::vector<std::string>{c.error});
	}
}

TEST(Asset, idAndTypeAreReadWithTheirDefaults) {
	struct Case {
		const char* json;
		const char* id;
	};
	// A numeric id 7 is read as the text "7". A null id gives an empty string, not the NO_ID
	// default.
	const Case cases[] = {
		{R"({"type": "texture"})", "NO_ID"},
		{R"({"type": "texture", "id": "sky"})", "sky"},
		{R"({"type": "texture", "id": null})", ""},
		{R"({"type": "texture", "id": 7})", "7"},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.json);
		std::unique_ptr<Asset> asset(Asset::create(parseJson(c.json), SOME_SCENARIO));
		ASSERT_NE(asset, nullptr);
		EXPECT_EQ(asset->id, c.id);
		EXPECT_EQ(asset->type, "texture");
		EXPECT_EQ(asset->scenario, SOME_SCENARIO);
		// A new asset starts unloaded until load is called.
		EXPECT_FALSE(asset->loaded);
	}
}
