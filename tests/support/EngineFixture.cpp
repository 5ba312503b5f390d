#include "support/EngineFixture.h"

#include "core/Tessary.h"
#include "render/ComponentShaderBase.h"
#include "ui/NodeUI.h"

void EngineFixture::writeConfig(const std::string& json) {
	if(!temp) {
		temp = std::make_unique<TempDir>();
	}
	TempDir::writeFile("data/config.json", json);
}

void EngineFixture::SetUp() {
	if(!temp) {
		temp = std::make_unique<TempDir>();
	}
	tessary::initialize("Driftwing test");
}

void EngineFixture::TearDown() {
	// The UI elements' shared shader lives for the whole process, but its program belongs to this test's
	// context: unloaded now, the next context builds its own.
	if(NodeUI::backgroundShader != nullptr) {
		NodeUI::backgroundShader->unload();
	}
	tessary::destruct();
	temp.reset();
}
