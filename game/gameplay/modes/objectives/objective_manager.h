// What the match's systems and screens see of its objectives.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/base/tracked.h"

namespace GameCore::GameObjectivesSystem {

template <class TEntity>
class IObjectiveListener {
public:
    virtual ~IObjectiveListener() = default;
    // Both values are seconds.
    virtual void OnObjectiveValueChanged(TEntity& objectiveEntity, float objectiveValue, float maxValue) = 0;
    // On the master client only, once for each client that reports the capture.
    virtual void OnObjectiveFinished(TEntity& objectiveEntity, uint16_t teamId) = 0;
};

template <class TEntity>
class IObjectiveManager {
public:
    using Listener = Engine::Ref<IObjectiveListener<TEntity>>;

    virtual ~IObjectiveManager() = default;

    virtual void SetActive(bool active) = 0;
    // Lower priorities hear first; equal ones in order of arrival. A listener must be Tracked.
    virtual void AddListener(Listener listener, int listenerPriority) = 0;
    virtual void RemoveListener(Listener listener) = 0;
};

// Ticks are physics steps since the game's begin; `contractTick` counts from the entity's entry instead.
template <class TEntity>
class ICapturePointManager : public virtual IObjectiveManager<TEntity> {
public:
    virtual bool RegisterPoint(TEntity& capturePointEntity) = 0;
    virtual bool UnregisterPoint(TEntity& capturePointEntity) = 0;
    virtual void OnEntityEntered(TEntity& trigger, TEntity& entity, uint16_t startTick) = 0;
    virtual void OnEntityUpdate(TEntity& trigger, TEntity& entity, uint16_t contractTick) = 0;
    virtual void OnEntityLeft(TEntity& trigger, TEntity& entity, uint16_t endTick) = 0;
    virtual void RecalculateTimes() = 0;
    virtual void Reset() = 0;
};

namespace CapturePoint {

template <class TEntity>
class CapturePointManagerBase : public Engine::Tracked, public virtual IObjectiveManager<TEntity> {
public:
    using Listener = typename IObjectiveManager<TEntity>::Listener;

    void SetActive(bool) override {}

    void AddListener(Listener listener, int listenerPriority) final {
        if (std::ranges::count(_listeners, listener, &Entry::Target) > 0) return;
        const auto place = std::ranges::upper_bound(_listeners, listenerPriority, {}, &Entry::Priority);
        _listeners.insert(place, {std::move(listener), listenerPriority});
    }

    void RemoveListener(Listener listener) final {
        std::erase_if(_listeners, [&](const Entry& entry) { return entry.Target == listener || !entry.Target; });
    }

protected:
    void OnObjectiveValueChanged(TEntity& objective, float objectiveValue, float maxValue) {
        Tell([&](auto& listener) { listener.OnObjectiveValueChanged(objective, objectiveValue, maxValue); });
    }

    void OnObjectiveFinished(TEntity& objective, uint16_t teamId) {
        Tell([&](auto& listener) { listener.OnObjectiveFinished(objective, teamId); });
    }

private:
    struct Entry {
        Listener Target;
        int Priority;
    };

    // Over a copy, since a listener may close its screen.
    void Tell(auto news) {
        for (const Entry& entry : std::vector(_listeners)) {
            if (entry.Target) news(*entry.Target);
        }
    }

    std::vector<Entry> _listeners;
};

}

}
