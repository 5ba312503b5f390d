#pragma once

// Start-up's scenario step: the game's asset catalogue from "assets/scenario.json".

namespace tessary {

// Builds the scenario of "assets/scenario.json", makes it Scenario::current and registers it in the
// resource list, which loads it with the other resources and deletes it at shut-down. The GL context must
// be current (meshes and samplers make GL objects when they are built).
void loadScenario();

} // namespace tessary
