// Which shader a shadable node draws with, and the one counted reference it holds on its own.

#include "render/NodeShadable.h"

#include "render/RenderOptions.h"
#include "render/Shader.h"

#include <gtest/gtest.h>

namespace {

// A shader (never loaded, so no GL is needed) that reports its deletion.
class ReportingShader : public Shader {
public:
	ReportingShader(bool autoRelease, bool* deleted) : Shader(autoRelease), deleted(deleted) {}
	~ReportingShader() override { *deleted = true; }
	bool* deleted; // not owned
};

} // namespace

TEST(NodeShadable, OverrideShaderWinsOverTheNodesOwn) {
	Shader own(false);
	Shader override(false);
	Shader previous(false);
	struct Case {
		Shader* nodeShader;
		Shader* overrideShader;
		Shader* expected;
	};
	const Case cases[] = {
		{&own, nullptr, &own},
		{&own, &override, &override},
		{nullptr, &override, &override},
		{nullptr, nullptr, nullptr},
	};
	for(const Case& c : cases) {
		NodeShadable node(c.nodeShader);
		RenderOptions options;
		options.shader = &previous; // whatever was there before is replaced
		options.overrideShader = c.overrideShader;
		node.applyShader(&options);
		EXPECT_EQ(options.shader, c.expected);
		EXPECT_EQ(options.overrideShader, c.overrideShader);
	}
}

TEST(NodeShadable, SharedShaderLivesWhileANodeHoldsIt) {
	for(bool autoRelease : {true, false}) {
		SCOPED_TRACE(autoRelease ? "auto-release" : "owned");
		bool deleted = false;
		auto* shader = new ReportingShader(autoRelease, &deleted);
		auto* first = new NodeShadable(shader);
		auto* second = new NodeShadable(shader);
		EXPECT_EQ(shader->referenceCount, 2);

		delete first;
		ASSERT_FALSE(deleted);
		EXPECT_EQ(shader->referenceCount, 1);

		delete second;
		EXPECT_EQ(deleted, autoRelease);
		if(!deleted) {
			EXPECT_EQ(shader->referenceCount, 0);
			delete shader; // a non-auto-release shader belongs to its creator
		}
	}
}

TEST(NodeShadable, NullShaderTouchesNoCount) {
	bool deleted = false;
	auto* bystander = new ReportingShader(true, &deleted);
	{
		NodeShadable node(nullptr);
		EXPECT_EQ(node.shader, nullptr);
	}
	EXPECT_FALSE(deleted);
	EXPECT_EQ(bystander->referenceCount, 0);
	delete bystander;
}
