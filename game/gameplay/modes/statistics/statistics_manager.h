// A table of statistics by owner and key. Every client keeps its own, and fills it from the events that it sees.
#pragma once

#include <memory>

#include "game/collections/custom_dictionary.h"
#include "game/core/objects/disposable_object.h"
#include "game/gameplay/modes/statistics/statistic_data.h"
#include "platform/base/event.h"

namespace GameCore::CommonGameStatistics {

// Each owner type names the comparer of its tables, beside the manager that keeps them.
template <class TId>
struct StatisticIdComparer;

template <class TId, class TKey>
class IStatisticsManager {
public:
    // In the order in which the owners first scored.
    using Table = Utility::Collections::CustomDictionary<TId, StatisticData, typename StatisticIdComparer<TId>::Type>;

    virtual ~IStatisticsManager() = default;

    // For every increase and setting, even one that changes nothing; not for a reset or a clearing.
    Engine::Event<TKey, TId, StatisticChanges> StatisticChanged;

    virtual void IncreaseBy(TId id, TKey key, float value) = 0;
    virtual void SetValue(TId id, TKey key, float value) = 0;
    virtual void ResetStats(TId id, TKey key) = 0;
    // Zeros when there is no entry.
    virtual StatisticData GetById(TId id, TKey key) const = 0;
    // It stays live: later changes show in it, until a clearing drops it with what it held.
    virtual std::shared_ptr<const Table> GetStatistics(TKey key) const = 0;
    virtual void Clear() = 0;
};

template <class TId, class TKey>
class StatisticsManager : public Utility::Objects::DisposableObject, public virtual IStatisticsManager<TId, TKey> {
public:
    using Table = typename IStatisticsManager<TId, TKey>::Table;
    using IdComparer = typename StatisticIdComparer<TId>::Type;

    // The table of one statistic. A copy shares the stored one's handler and table.
    struct StatisticContainer {
        void (StatisticsManager::*StatisticChanged)(TKey, TId, StatisticChanges) = nullptr;
        std::shared_ptr<Table> Values;
        TKey StatisticType{};

        bool operator==(const StatisticContainer&) const = default;
    };

    explicit StatisticsManager(IdComparer idComparer = {}) : _idComparer(idComparer) {}

    void IncreaseBy(TId id, TKey key, float value) final {
        const StatisticContainer container = GetContainer(key);
        StatisticData* entry = container.Values->Find(id);
        if (!entry) return Store(container, id, {value, value}, {});
        const StatisticData old = *entry;
        *entry = {old.Value + value, std::max(old.MaxValue, old.Value + value)};
        Raise(container, id, *entry, old);
    }

    void SetValue(TId id, TKey key, float value) final {
        const StatisticContainer container = GetContainer(key);
        StatisticData* entry = container.Values->Find(id);
        if (!entry) return Store(container, id, {value, value}, {});
        const StatisticData old = *entry;
        *entry = {value, std::max(old.MaxValue, value)};
        Raise(container, id, *entry, old);
    }

    void ResetStats(TId id, TKey key) final {
        if (StatisticData* entry = GetContainer(key).Values->Find(id)) *entry = {};
    }

    StatisticData GetById(TId id, TKey key) const final {
        const StatisticData* entry = GetContainer(key).Values->Find(id);
        return entry ? *entry : StatisticData{};
    }

    std::shared_ptr<const Table> GetStatistics(TKey key) const final { return GetContainer(key).Values; }

    // Drops every table; a reader still holding one keeps what it held.
    void Clear() final { _statistics.Clear(); }

private:
    void OnDispose() final { Clear(); }

    // A table is made on first use, also by a read.
    StatisticContainer GetContainer(TKey key) const {
        StatisticContainer container;
        if (_statistics.TryGetValue(key, container)) return container;
        container = {&StatisticsManager::OnStatisticChanged, std::make_shared<Table>(_idComparer), key};
        _statistics.Set(key, container);
        return container;
    }

    void Store(const StatisticContainer& container, TId id, StatisticData data, StatisticData old) {
        container.Values->Set(id, data);
        Raise(container, id, data, old);
    }

    void Raise(const StatisticContainer& container, TId id, StatisticData data, StatisticData old) {
        (this->*container.StatisticChanged)(container.StatisticType, id,
                                            {data.Value, data.MaxValue, old.Value, old.MaxValue});
    }

    void OnStatisticChanged(TKey key, TId id, StatisticChanges changes) { this->StatisticChanged(key, id, changes); }

    IdComparer _idComparer;
    mutable Utility::Collections::CustomDictionary<TKey, StatisticContainer> _statistics;
};

}
