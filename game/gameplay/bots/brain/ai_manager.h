// Holds the brains of the bots that this client manages, and ticks them.
#pragma once

#include <vector>

#include "game/collections/custom_dictionary.h"
#include "game/core/logging/debug_log.h"
#include "game/gameplay/bots/brain/ai_brain.h"

namespace GameCore::Ai {

template <class TEntity>
class IAiManager {
public:
    virtual ~IAiManager() = default;

    // False for a missing brain, and for an entity that has one already.
    virtual bool Register(TEntity& entity, std::shared_ptr<IAiBrain<TEntity>> brain) = 0;
    // Disposes the entity's brain.
    virtual bool Unregister(TEntity& entity) = 0;
    // One brain's failure is logged, and does not stop the others.
    virtual void Service(float deltaTime) = 0;
};

namespace Impl {

template <class TEntity>
class AiManager : public IAiManager<TEntity> {
public:
    bool Register(TEntity& entity, std::shared_ptr<IAiBrain<TEntity>> brain) override {
        if (!brain) return false;
        if (_entityToBrainIdx.ContainsKey(entity)) {
            Logging::DebugLog::Warning(Logging::LogCtg::Ai, "Trying to register already registered brain.");
            return false;
        }
        brain->Init(entity);
        const size_t slot = std::ranges::find(_brains, nullptr) - _brains.begin();
        if (slot == _brains.size()) _brains.resize(slot * 2);
        _brains[slot] = std::move(brain);
        _entityToBrainIdx.Add(entity, static_cast<int>(slot));
        return true;
    }

    bool Unregister(TEntity& entity) override {
        int slot;
        if (!_entityToBrainIdx.TryGetAndRemove(entity, slot)) return false;
        std::exchange(_brains[slot], nullptr)->Dispose();
        return true;
    }

    void Service(float deltaTime) override {
        // By index and with a hold on each brain, since a tick may register or unregister some.
        for (size_t slot = 0; slot < _brains.size(); ++slot) {
            const auto brain = _brains[slot];
            PrefetchAfter(slot);
            try {
                if (brain) brain->DoLogic(deltaTime);
            } catch (const std::exception& error) {
                Logging::DebugLog::LogException(error);
            }
        }
    }

private:
    static constexpr size_t InitialSlots = 4;

    // A brain's fields and its tree's nodes are read one after the other, each found through the one before; asked for
    // early, they arrive while the brain before ticks. Asking the next brain reads its first line, which is asked for
    // while the brain two before ticks.
    void PrefetchAfter(size_t slot) const {
        size_t next = slot + 1;
        while (next < _brains.size() && !_brains[next]) ++next;
        if (next == _brains.size()) return;
        for (size_t after = next + 1; after < _brains.size(); ++after) {
            if (!_brains[after]) continue;
            Utility::TarnwickBehaviorTree::Runtime::PrefetchLine(_brains[after].get());
            break;
        }
        _brains[next]->PrefetchForTick();
    }

    Utility::Collections::CustomDictionary<Ecs::Handle<TEntity>, int> _entityToBrainIdx;
    std::vector<std::shared_ptr<IAiBrain<TEntity>>> _brains{InitialSlots};
};

}
}
