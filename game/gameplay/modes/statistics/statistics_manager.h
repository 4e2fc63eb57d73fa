// A table of statistics by owner and key. Every client keeps its own, and fills it from the events that it sees.
#pragma once

#include <map>

#include "game/core/objects/disposable_object.h"
#include "game/gameplay/modes/statistics/statistic_data.h"
#include "platform/base/event.h"
#include "platform/base/ordered_map.h"

namespace GameCore::CommonGameStatistics {

template <class TId, class TKey>
class IStatisticsManager {
public:
    // In the order in which the owners first scored.
    using Table = Engine::OrderedMap<TId, StatisticData>;

    virtual ~IStatisticsManager() = default;

    // For every increase and setting, even one that changes nothing; not for a reset or a clearing.
    Engine::Event<TKey, TId, StatisticChanges> StatisticChanged;

    virtual void IncreaseBy(TId id, TKey key, float value) = 0;
    virtual void SetValue(TId id, TKey key, float value) = 0;
    virtual void ResetStats(TId id, TKey key) = 0;
    // Zeros when there is no entry.
    virtual StatisticData GetById(TId id, TKey key) const = 0;
    // It stays live: later changes show in it.
    virtual const Table& GetStatistics(TKey key) const = 0;
    virtual void Clear() = 0;
};

template <class TId, class TKey>
class StatisticsManager : public Utility::Objects::DisposableObject, public virtual IStatisticsManager<TId, TKey> {
public:
    using Table = typename IStatisticsManager<TId, TKey>::Table;

    void IncreaseBy(TId id, TKey key, float value) final { SetValue(id, key, GetById(id, key).Value + value); }

    void SetValue(TId id, TKey key, float value) final {
        const StatisticData old = GetById(id, key);
        Table& values = _statistics[key];
        const float maxValue = values.Contains(id) ? std::max(old.MaxValue, value) : value;
        values[id] = {value, maxValue};
        this->StatisticChanged(key, id, {value, maxValue, old.Value, old.MaxValue});
    }

    void ResetStats(TId id, TKey key) final {
        if (StatisticData* entry = _statistics[key].Find(id)) *entry = {};
    }

    StatisticData GetById(TId id, TKey key) const final {
        const StatisticData* entry = GetStatistics(key).Find(id);
        return entry ? *entry : StatisticData{};
    }

    const Table& GetStatistics(TKey key) const final { return _statistics[key]; }

    // The tables themselves stay, since readers may be holding them.
    void Clear() final {
        for (auto& [key, values] : _statistics) values.clear();
    }

private:
    void OnDispose() final { Clear(); }

    // A table is made on first use, also by a read.
    mutable std::map<TKey, Table> _statistics;
};

}
