// The front of one kind of dynamic value that entities carry, such as health: reads it at a time, changes it at a time,
// and tells whoever listens. Every Try answers false, and does nothing, for an entity without the value.
#pragma once

#include <string>
#include <vector>

#include "game/collections/custom_dictionary.h"
#include "game/core/structures/dynamic_value.h"
#include "platform/base/event.h"
#include "platform/base/format.h"
#include "platform/ecs/handle.h"

namespace GameCore::Entities::DynamicValues {

struct DynamicData {
    float Time = 0;
    float Value = 0;
    float MaxValue = 0;
    float ValuePerSecond = 0;

    std::string ToString() const {
        return Engine::Format("Time: {0}, Value: {1}, MaxValue: {2}, ValuePerSec: {3}", Time, Value, MaxValue,
                              ValuePerSecond);
    }
};

template <class TEntity>
class DynamicValueManagerBase;

// (entity, valueManager, time of the change)
template <class TEntity>
using ValueListenerAction = Engine::Callback<TEntity&, DynamicValueManagerBase<TEntity>&, float>;

template <class TEntity>
class DynamicValueManagerBase {
public:
    using DynamicValue = Utility::Structures::DynamicValues::DynamicValue;
    using Listeners = Engine::Event<TEntity&, DynamicValueManagerBase&, float>;

    virtual ~DynamicValueManagerBase() = default;

    // For every entity; raised before the entity's own listeners.
    Listeners ValueChanged;

    virtual bool TryGetDynamicValue(TEntity& entity, DynamicValue*& value) const = 0;

    bool TryGetValue(TEntity& entity, float time, DynamicData& data) const {
        data = {};
        DynamicValue* value = nullptr;
        if (!TryGetDynamicValue(entity, value)) return false;
        const auto state = value->Evaluate(time);
        data = {time, state.Value, state.UpperCap, state.Delta};
        return true;
    }

    // Tells nobody.
    bool ClearNewerHistory(TEntity& entity, float time, bool inclusive) {
        DynamicValue* value = nullptr;
        if (!TryGetDynamicValue(entity, value)) return false;
        if (inclusive)
            value->RemoveNewerInclusive(time);
        else
            value->RemoveNewer(time);
        return true;
    }

    template <class TStrategy>
    bool TryApplyStrategyQuietly(TEntity& entity, float time, TStrategy strategy) {
        DynamicValue* value = nullptr;
        if (!TryGetDynamicValue(entity, value)) return false;
        value->ModifyValue(time, strategy);
        return true;
    }

    template <class TStrategy>
    bool TryApplyStrategy(TEntity& entity, float time, TStrategy strategy) {
        if (!TryApplyStrategyQuietly(entity, time, strategy)) return false;
        Notify(entity, time);
        return true;
    }

    void Notify(TEntity& entity, float time) {
        ValueChanged(entity, *this, time);
        const Listeners* own = _listeners.Find(entity);
        if (!own) return;
        own->Invoke(entity, *this, time);
        ReleaseIfUnheard(entity);
    }

    // The entity is user-retained, and so not destroyed, for as long as it has a listener here.
    template <class T, class Method>
    void AddListener(TEntity& entity, T* owner, Method method) {
        if (_listeners.TryAdd(entity, {})) entity.UserRetain(this);
        _listeners.GetValue(entity).Add(owner, method);
    }

    template <class T, class Method>
    void RemoveListener(TEntity& entity, T* owner, Method method) {
        if (Listeners* own = _listeners.Find(entity)) own->Remove(owner, method);
        ReleaseIfUnheard(entity);
    }

    void ResetListeners(TEntity& entity) {
        if (_listeners.Remove(entity)) entity.UserRelease(this);
    }

private:
    // Also lets go of an entity whose listeners went without saying so.
    void ReleaseIfUnheard(TEntity& entity) {
        const Listeners* own = _listeners.Find(entity);
        if (own && !own->HasHandlers()) ResetListeners(entity);
    }

    Utility::Collections::CustomDictionary<Ecs::Handle<TEntity>, Listeners> _listeners;
};

}
