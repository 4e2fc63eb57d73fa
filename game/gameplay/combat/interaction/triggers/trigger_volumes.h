// Who stands in which trigger volume. A trigger's collector holds the entities inside it, and an entity's sensor the
// triggers that it is in; every change goes through the collector, so the two always mirror each other.
#pragma once

#include <algorithm>
#include <vector>

#include "game/core/logging/debug_log.h"
#include "platform/base/event.h"
#include "platform/base/text.h"
#include "platform/ecs/entity_link.h"
#include "platform/physics/collider.h"

namespace GameCore::InteractionSystem::EntitiesInteraction::Triggers {

// Passes on the contacts of the trigger collider on its node.
class TriggerHandler final : public Engine::Component, public Engine::ITriggerListener {
public:
    // The handler passes itself along with the collider, so one listener can serve several
    // triggers and still tell which was touched.
    Engine::Event<TriggerHandler&, Engine::Collider&> TriggerEnter;
    Engine::Event<TriggerHandler&, Engine::Collider&> TriggerExit;

    void OnTriggerEnter(Engine::Collider& other) override { TriggerEnter(*this, other); }
    void OnTriggerExit(Engine::Collider& other) override { TriggerExit(*this, other); }
};

template <class TEntity>
class ITriggerSensor;

// (the trigger's entity, the entity that came or went)
template <class TEntity>
using TriggerEntryAction = Engine::Event<TEntity&, TEntity&>;
// (sensor, the trigger's entity)
template <class TEntity>
using TriggerSensorAction = Engine::Event<ITriggerSensor<TEntity>&, TEntity&>;

template <class TEntity>
class ITriggerEntriesCollector {
public:
    virtual ~ITriggerEntriesCollector() = default;

    TriggerEntryAction<TEntity> EntityEntered;
    TriggerEntryAction<TEntity> EntityExit;

    virtual const std::vector<Ecs::Handle<TEntity>>& CollectedEntities() const = 0;
    virtual const std::vector<Engine::Ref<TriggerHandler>>& Triggers() const = 0;
    virtual void AddTrigger(TriggerHandler& trigger) = 0;
    virtual void RemoveTrigger(TriggerHandler& trigger) = 0;
};

// Entry and exit by entity rather than by collider, which lets BreakAll take an entity out without
// a physical contact.
template <class TEntity>
class ITriggerEntriesController {
public:
    virtual ~ITriggerEntriesController() = default;
    virtual void OnTriggerEnter(TEntity& entity) = 0;
    virtual void OnTriggerExit(TEntity& entity) = 0;
};

template <class TEntity>
class ITriggerSensor {
public:
    virtual ~ITriggerSensor() = default;

    TriggerSensorAction<TEntity> TriggerIn;
    TriggerSensorAction<TEntity> TriggerOut;

    virtual const std::vector<Ecs::Handle<TEntity>>& TriggeredBy() const = 0;
};

// Meant for the collector to call. A direct call changes only the sensor's list, and the
// collector's list no longer mirrors it.
template <class TEntity>
class ITriggerSensorController {
public:
    virtual ~ITriggerSensorController() = default;
    virtual void TriggerEntered(TEntity& triggerEntity) = 0;
    virtual void TriggerExited(TEntity& triggerEntity) = 0;
};

// The collector and the sensor base call each other, so this one is declared ahead. It must be
// complete by the time the collector's entry and exit methods are instantiated.
template <class TEntity>
class TriggerSensorBase;

// Turns contacts into entries: the collider is resolved to an entity, the list changes, the
// entity's sensor is told, and last the event is raised. The same two contact handlers serve every
// added trigger, so several colliders act as one volume.
template <class TEntity>
class TriggerEntriesCollectorBase : public Engine::Tracked,
                                    public ITriggerEntriesCollector<TEntity>,
                                    public ITriggerEntriesController<TEntity> {
public:
    // The collector is held by a component of that entity.
    explicit TriggerEntriesCollectorBase(TEntity& triggerEntity) : _triggerEntity(triggerEntity) {}

    // A live reference. An entry or exit during a walk over it changes the vector, so a caller
    // that may cause one needs a copy, as in BreakAll.
    const std::vector<Ecs::Handle<TEntity>>& CollectedEntities() const final { return _collectedEntities; }
    const std::vector<Engine::Ref<TriggerHandler>>& Triggers() const final { return _triggers; }

    void AddTrigger(TriggerHandler& trigger) final {
        // A trigger that is already listed is skipped, so that it is neither listed nor subscribed
        // to twice.
        if (std::ranges::count(_triggers, &trigger, &Engine::Ref<TriggerHandler>::Get) > 0) return;
        _triggers.emplace_back(trigger);
        trigger.TriggerEnter.Add(this, &TriggerEntriesCollectorBase::OnContactEnter);
        trigger.TriggerExit.Add(this, &TriggerEntriesCollectorBase::OnContactExit);
    }

    // Only stops further contacts from this trigger. Entities collected through it stay listed,
    // and no exit is raised for them.
    void RemoveTrigger(TriggerHandler& trigger) final {
        trigger.TriggerEnter.Remove(this, &TriggerEntriesCollectorBase::OnContactEnter);
        trigger.TriggerExit.Remove(this, &TriggerEntriesCollectorBase::OnContactExit);
        std::erase(_triggers, Engine::Ref(&trigger));
    }

    // The handle is what keeps a collected entity from being reused.
    void OnTriggerEnter(TEntity& entity) final {
        // Contacts are not counted. An entity that touches with two colliders enters on the first
        // contact, and the second returns here without telling the sensor or the listeners.
        if (std::count(_collectedEntities.begin(), _collectedEntities.end(), &entity) > 0) return;
        _collectedEntities.emplace_back(entity);
        // The sensor is optional: without one the entity is still collected and announced. It is
        // told before the event, so that listeners find both lists up to date.
        if (TriggerSensorBase<TEntity>* sensor = nullptr; TryGetTriggerSensor(entity, sensor))
            sensor->TriggerEntered(_triggerEntity);
        this->EntityEntered(_triggerEntity, entity);
    }

    void OnTriggerExit(TEntity& entity) final {
        // Erasing drops the collector's handle, so this local one holds the entity until the
        // sensor and the listeners have been told.
        const Ecs::Handle<TEntity> leaving = entity;
        if (std::erase(_collectedEntities, &entity) == 0) return;
        if (TriggerSensorBase<TEntity>* sensor = nullptr; TryGetTriggerSensor(entity, sensor))
            sensor->TriggerExited(_triggerEntity);
        this->EntityExit(_triggerEntity, entity);
    }

    std::string ToString() const {
        std::vector<std::string> names;
        for (const auto& entity : _collectedEntities) names.push_back(entity->ToString());
        return Engine::Format("Trigger Entity_{0} Trigger count: {1} \n Collected entities: {2}",
                              _triggerEntity.CreationIndex(), _triggers.size(), Engine::Join(names, ",\n"));
    }

protected:
    virtual bool TryGetTriggerSensor(TEntity& entity, TriggerSensorBase<TEntity>*& triggerSensor) const = 0;

private:
    // A collider whose node leads to no entity is only logged. A repeated entity is dropped later,
    // in OnTriggerEnter.
    void OnContactEnter(TriggerHandler&, Engine::Collider& other) {
        if (TEntity* entity = Ecs::EntityLink::EntityOf<TEntity>(other.GetNode())) return OnTriggerEnter(*entity);
        Logging::DebugLog::Warning(Logging::LogCtg::Interactive, "Collector already contains object " + other.Name());
    }

    void OnContactExit(TriggerHandler&, Engine::Collider& other) {
        if (TEntity* entity = Ecs::EntityLink::EntityOf<TEntity>(other.GetNode())) return OnTriggerExit(*entity);
        Logging::DebugLog::Warning(Logging::LogCtg::Interactive,
                                   "Trying to remove not existed object " + other.Name() + " from collector");
    }

    // A plain reference, unlike the handles below, so it does not keep the trigger's entity from
    // being reused.
    TEntity& _triggerEntity;
    std::vector<Ecs::Handle<TEntity>> _collectedEntities;
    std::vector<Engine::Ref<TriggerHandler>> _triggers;
};

// The entity's half of the mirror. Each change updates the list first, then calls the subclass
// hook, then raises the event, so both see the new state. A repeated entry or an unknown exit
// reaches neither.
template <class TEntity>
class TriggerSensorBase : public ITriggerSensor<TEntity>, public ITriggerSensorController<TEntity> {
public:
    const std::vector<Ecs::Handle<TEntity>>& TriggeredBy() const final { return _triggeredBy; }

    void TriggerEntered(TEntity& triggerEntity) final {
        if (std::count(_triggeredBy.begin(), _triggeredBy.end(), &triggerEntity) > 0) {
            return Logging::DebugLog::Warning(Logging::LogCtg::GamePlay,
                                              "Trying to add already existed trigger entity.");
        }
        _triggeredBy.emplace_back(triggerEntity);
        OnTriggerIn(triggerEntity);
        this->TriggerIn(*this, triggerEntity);
    }

    void TriggerExited(TEntity& triggerEntity) final {
        if (std::erase(_triggeredBy, &triggerEntity) == 0) {
            return Logging::DebugLog::Warning(Logging::LogCtg::GamePlay,
                                              "Trying to remove non existed trigger entity.");
        }
        OnTriggerOut(triggerEntity);
        this->TriggerOut(*this, triggerEntity);
    }

    // Takes the sensor's own entity out of every trigger, as when it dies there.
    void BreakAll(TEntity& self) {
        // Walks a copy because OnTriggerExit comes back through TriggerExited, which erases from
        // _triggeredBy. With triggers A and B listed, the pass for A leaves only B in the member,
        // and the loop still reaches B.
        for (const auto& trigger : std::vector(_triggeredBy)) {
            if (TriggerEntriesCollectorBase<TEntity>* collector = nullptr; TryGetTriggerCollector(*trigger, collector))
                collector->OnTriggerExit(self);
        }
    }

protected:
    virtual void OnTriggerIn(TEntity& triggerEntity) = 0;
    virtual void OnTriggerOut(TEntity& triggerEntity) = 0;
    virtual bool TryGetTriggerCollector(TEntity& triggerEntity,
                                        TriggerEntriesCollectorBase<TEntity>*& collector) const = 0;

private:
    std::vector<Ecs::Handle<TEntity>> _triggeredBy;
};

}
