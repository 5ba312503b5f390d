#include "support/EngineFixture.h"

#include "core/Tessary.h"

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
	tessary::destruct();
	temp.reset();
}
