/*
 * Builds the scenario from its JSON asset, publishing it as current and as a managed resource.
 */
#include "game/ScenarioLoading.h"

#include "content/Scenario.h"
#include "core/ResourceManager.h"

namespace tessary {

void loadScenario() {
	Scenario* scenario = new Scenario("assets/scenario.json");
	Scenario::current = scenario;
	ResourceManager::resources.push_back(scenario);
}

} // namespace tessary
