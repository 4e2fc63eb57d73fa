// Makes a new brain for a behaviour, with that behaviour's settings.
#pragma once

#include "game/core/logging/debug_log.h"
#include "game/gameplay/bots/brain/ai_brain.h"
#include "game/settings/data/resources_data_context.h"
#include "platform/di/container.h"

namespace GameCore::Ai {

enum class BrainBehaviour : uint8_t { Lite, Aggressive };
// These names give the warning in GetBrainFor its readable text.
ENUM_NAMES(BrainBehaviour, Lite, Aggressive)

// Bound by  container.BindFactory<IAiBrain<GameEntity>, SimpleAiBrain, AiBrainArguments>().
template <class TEntity>
using IConcreteBrainFactory = Di::Factory<IAiBrain<TEntity>, AiBrainArguments>;

// Callers choose a brain by behaviour alone; the settings are looked up behind this interface.
template <class TEntity>
class IBrainProvider {
public:
    virtual ~IBrainProvider() = default;

    // Null, with a warning, for a behaviour without settings.
    virtual std::shared_ptr<IAiBrain<TEntity>> GetBrainFor(BrainBehaviour param) = 0;
};

namespace Impl {

template <class TEntity>
using ConcreteBrainFactory = IConcreteBrainFactory<TEntity>;

// The rate has a getter and no setter, so code that holds an entry can read it but not change it.
class AiBrainInfo {
public:
    float AggressionRatePct() const { return _aggressionRatePct; }

    STORED_FIELDS(_aggressionRatePct)

private:
    // Stays zero unless stored data fills it in.
    float _aggressionRatePct = 0;
};

class BrainSettingsDatabase : public ResourcesSystem::ResourcesDataBase<BrainBehaviour, AiBrainInfo> {};

// Fetches the database once, on construction, and answers each request with a lookup and a factory
// call.
template <class TEntity>
class BrainProvider : public IBrainProvider<TEntity> {
public:
    // The factory is held by reference, so it must outlive the provider.
    BrainProvider(IConcreteBrainFactory<TEntity>& concreteBrainFactory,
                  DataContexts::ResourceManagement::IResourcesDataContext& resourceCtx)
        : _concreteBrainFactory(concreteBrainFactory), _brainDatabase(resourceCtx.GetData<BrainSettingsDatabase>()) {}

    std::shared_ptr<IAiBrain<TEntity>> GetBrainFor(BrainBehaviour param) override {
        // The rate is handed over by value, so the brain keeps no tie to the settings entry.
        if (const AiBrainInfo* info = _brainDatabase->Find(param))
            return _concreteBrainFactory.Create({info->AggressionRatePct()});
        Logging::DebugLog::Warning(Logging::LogCtg::Ai,
                                   "Brain database does not contains info for param: " + Engine::EnumName(param));
        // AiManager::Register turns down a null brain, so a caller may pass this result straight
        // on.
        return nullptr;
    }

private:
    IConcreteBrainFactory<TEntity>& _concreteBrainFactory;
    Engine::Ref<BrainSettingsDatabase> _brainDatabase;
};

}
}
