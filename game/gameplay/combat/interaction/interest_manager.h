// Keeps, for one character, the sets of nearby entities that interest it, and tells each set's listener who comes and
// goes. The match's interest system hands it the surroundings every fixed step. Nothing is allocated once warm.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/prefetch.h"
#include "platform/ecs/handle.h"

namespace GameCore::InteractionSystem::InterestManagement {

template <class TEntity>
class IInterestGroupListener {
public:
    virtual ~IInterestGroupListener() = default;
    virtual void OnEnter(TEntity& entity) = 0;
    // The entity may have been destroyed since it entered.
    virtual void OnExit(TEntity& entity) = 0;
};

// (source entity, target entity): true keeps the target.
template <class TEntity>
using InterestGroupFilter = std::function<bool(TEntity&, TEntity&)>;

// Every failure of a listener during one refresh, in order.
class InterestListenerErrors : public Engine::Error {
public:
    explicit InterestListenerErrors(std::vector<std::exception_ptr> failures)
        : Error("One or more errors occurred.", failures.front()), Failures(std::move(failures)) {}

    std::vector<std::exception_ptr> Failures;
};

template <class TEntity>
class InterestGroup {
public:
    InterestGroup(std::shared_ptr<IInterestGroupListener<TEntity>> listener,
                  InterestGroupFilter<TEntity> filterPredicate, int initSize)
        : _listener(std::move(listener)), _filterPredicate(std::move(filterPredicate)) {
        _interestBuffer.reserve(initSize);
        _previous.reserve(initSize);
    }

    // Those who stayed, in input order, then the newcomers in reverse.
    const std::vector<Ecs::Handle<TEntity>>& Members() const { return _interestBuffer; }

    // Whether the filter keeps the entity.
    bool Accepts(TEntity& source, TEntity& entity) const {
        return !_filterPredicate || _filterPredicate(source, entity);
    }
    const InterestGroupFilter<TEntity>& Filter() const { return _filterPredicate; }

    // Asks for the lists that the next refresh reads and writes.
    void Prefetch() const {
        for (const void* list :
             {static_cast<const void*>(_interestBuffer.data()), static_cast<const void*>(_previous.data()),
              static_cast<const void*>(_entering.data())}) {
            if (list) Engine::PrefetchLine(list);
        }
    }

    // Exits come before entries. A listener's failures are raised together, once the group is consistent.
    void HandleInterest(TEntity& source, const std::vector<TEntity*>& array, int size) {
        _previous.swap(_interestBuffer);
        _entering.clear();
        for (TEntity* entity : std::span(array).first(size)) {
            if (Accepts(source, *entity)) Admit(entity);
        }
        _interestBuffer.insert(_interestBuffer.end(), _entering.rbegin(), _entering.rend());

        for (const auto& left : _previous) {
            if (left) Notify(&IInterestGroupListener<TEntity>::OnExit, *left);
        }
        _previous.clear();
        for (size_t index = _entering.size(); index-- > 0;)
            Notify(&IInterestGroupListener<TEntity>::OnEnter, *_entering[index]);
        if (!_handlerExceptionCache.empty()) throw InterestListenerErrors(std::exchange(_handlerExceptionCache, {}));
    }

private:
    // What is left in the previous list afterwards has gone.
    void Admit(TEntity* entity) {
        const auto member = std::find(_previous.begin(), _previous.end(), entity);
        if (member == _previous.end())
            _entering.push_back(entity);
        else
            _interestBuffer.push_back(std::move(*member));
    }

    void Notify(void (IInterestGroupListener<TEntity>::*notice)(TEntity&), TEntity& entity) {
        try {
            ((*_listener).*notice)(entity);
        } catch (const std::exception&) {
            _handlerExceptionCache.push_back(std::current_exception());
        }
    }

    std::shared_ptr<IInterestGroupListener<TEntity>> _listener;
    InterestGroupFilter<TEntity> _filterPredicate;
    std::vector<Ecs::Handle<TEntity>> _interestBuffer;
    std::vector<Ecs::Handle<TEntity>> _previous;
    std::vector<TEntity*> _entering;
    std::vector<std::exception_ptr> _handlerExceptionCache;
};

template <class TEntity>
class InterestManager {
public:
    // The manager is held by a component of that entity.
    explicit InterestManager(TEntity& entity) : _entity(entity) {}
    virtual ~InterestManager() = default;

    // The largest group's.
    float InterestRadius() const { return _interestRadius; }
    void SetInterestRadius(float radius) { _interestRadius = radius; }

    std::shared_ptr<InterestGroup<TEntity>> CreateGroup(std::string tag, float radius,
                                                        std::shared_ptr<IInterestGroupListener<TEntity>> listener,
                                                        InterestGroupFilter<TEntity> filterPredicate = {}) {
        constexpr int InitSize = 16;
        const auto group =
            std::make_shared<InterestGroup<TEntity>>(std::move(listener), std::move(filterPredicate), InitSize);
        const auto place = std::ranges::upper_bound(_groups, radius * radius, {}, &InterestGroupRecord::SqrRadius);
        _groups.insert(place, {radius * radius, group->Filter(), group, std::move(tag)});
        _interestRadius = std::max(_interestRadius, radius);
        return group;
    }

    // Asks for what a refresh reads of the manager's groups, a step at a time, each step reading only what the one
    // before asked for: so that the steps of many managers, taken in turns, wait for their memory side by side.
    static constexpr int PrefetchSteps = 3;
    void Prefetch(int step) const {
        if (step == 0) {
            Engine::PrefetchBytes(_groups.data(), _groups.size() * sizeof(InterestGroupRecord));
            if (!_interestDistances.empty()) Engine::PrefetchLine(_interestDistances.data());
        } else {
            for (const InterestGroupRecord& record : _groups) {
                if (step == 1) Engine::PrefetchLine(record.Group.get());
                if (step == 2) record.Group->Prefetch();
            }
        }
    }

    // Whether some group would take the entity. Whether one that none would take is in sight can change nothing, so
    // the interest system casts no line to it.
    bool IsOfInterest(TEntity& entity) const {
        const float sqrDistance = SqrDistance(_entity, entity);
        return std::ranges::any_of(_groups, [&](const InterestGroupRecord& record) {
            return sqrDistance <= record.SqrRadius && (!record.Filter || record.Filter(_entity, entity));
        });
    }

    // Sorts the first `size` entities, nearest first, and gives each group those within its radius.
    void RefreshWithDistanceSort(std::vector<TEntity*>& entities, int size) {
        if (_groups.empty()) return;
        SortByDistance(entities, size);
        int within = 0;
        for (const InterestGroupRecord& record : _groups) {
            while (within < size && _interestDistances[within] <= record.SqrRadius) ++within;
            record.Group->HandleInterest(_entity, entities, within);
        }
    }

protected:
    virtual float SqrDistance(TEntity& from, TEntity& to) const = 0;

private:
    // What the interest check reads comes first: the radius, and the group's own filter, so that the check reads no
    // group.
    struct InterestGroupRecord {
        float SqrRadius;
        InterestGroupFilter<TEntity> Filter;
        std::shared_ptr<InterestGroup<TEntity>> Group;
        std::string Tag;
    };

    // By insertion: the lists are short, and the order must not depend on the library.
    void SortByDistance(std::vector<TEntity*>& entities, int size) {
        _interestDistances.resize(size);
        for (int next = 0; next < size; ++next) {
            _interestDistances[next] = SqrDistance(_entity, *entities[next]);
            for (int at = next; at > 0 && _interestDistances[at] < _interestDistances[at - 1]; --at) {
                std::swap(_interestDistances[at], _interestDistances[at - 1]);
                std::swap(entities[at], entities[at - 1]);
            }
        }
    }

    TEntity& _entity;
    std::vector<InterestGroupRecord> _groups;
    std::vector<float> _interestDistances;
    float _interestRadius = 0;
};

}
