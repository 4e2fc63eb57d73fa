/*
 * Builds a group from its systems in list order and ends each run with the clean-up.
 */
#include "game/ecs/model/systems/features.h"

namespace GameCore::Ecsara::SystemsExtension::Features {

FeatureBase::FeatureBase(std::string_view featureName, const std::vector<Ecs::ISystem*>& systems)
    : Feature(featureName) {
    for (Ecs::ISystem* system : systems) Add(*system);
}

void FeatureBase::Execute() {
    Feature::Execute();
    // Callers must not call `Cleanup` as well, or it runs twice.
    Cleanup();
}

}  // namespace GameCore::Ecsara::SystemsExtension::Features
