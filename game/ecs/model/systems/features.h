// The four system groups of a match. Each runs its systems in the order in which they were bound for it.
#pragma once

#include <string_view>
#include <vector>

#include "platform/ecs/systems.h"

// The name is for the reader of the constructor call; nothing keeps it.
class Feature : public Ecs::Systems {
public:
    Feature() = default;
    explicit Feature(std::string_view /*name*/) {}
};

namespace GameCore::Ecsara::SystemsExtension::Features {

class FeatureBase : public Feature {
public:
    Ecs::Systems& Add(Ecs::ISystem& system) final { return Feature::Add(system); }

    // The execute systems, then the clean-up systems.
    void Execute() final;

protected:
    FeatureBase(std::string_view featureName, const std::vector<Ecs::ISystem*>& systems);
};

// Once a frame.
class UpdateFeature final : public FeatureBase {
public:
    explicit UpdateFeature(const std::vector<Ecs::ISystem*>& systems) : FeatureBase("UpdateFeature", systems) {}
};

// Once a physics step.
class FixedTimeFeature final : public FeatureBase {
public:
    explicit FixedTimeFeature(const std::vector<Ecs::ISystem*>& systems) : FeatureBase("FixedTimeFeature", systems) {}
};

// Once a frame, in the late tick.
class LateUpdateFeature final : public FeatureBase {
public:
    explicit LateUpdateFeature(const std::vector<Ecs::ISystem*>& systems) : FeatureBase("LateUpdateFeature", systems) {}
};

// In fixed steps, counted from the late tick.
class LateFixedUpdateFeature final : public FeatureBase {
public:
    explicit LateFixedUpdateFeature(const std::vector<Ecs::ISystem*>& systems)
        : FeatureBase("LateFixedUpdateFeature", systems) {}
};

}  // namespace GameCore::Ecsara::SystemsExtension::Features
