// One row of a store's stats: a name, and a value coloured against the stat's base value.
#pragma once

#include "game/ui/screen.h"

namespace GameLayer::UserInterface::Panels::Store {

// What the store needs from a row: the key to look up its numbers, and one setter for each of the
// two forms of display.
class IStatsDataContext : public IDataContext {
public:
    virtual const std::string& Key() const = 0;
    virtual void SetStats(float currentValue, float baseValue) = 0;
    // The value now and after the upgrade.
    virtual void SetUpgradeStats(float currentValue, float nextValue, float baseValue) = 0;
};

// Owns the row's properties and fixes the way a value reaches them. A subclass decides only how
// the numbers are written.
class StatDataContextBase : public IStatsDataContext {
public:
    StatDataContextBase(std::string key, std::string name, bool biggerIsBetter)
        : _key(std::move(key)), _biggerIsBetter(biggerIsBetter), _nameReactiveProperty(std::move(name)) {}

    const std::string& Key() const final { return _key; }
    void SetStats(float currentValue, float baseValue) final;
    void SetUpgradeStats(float currentValue, float nextValue, float baseValue) final;
    void Bind(BindContext& context) final;

protected:
    // The least difference that three decimals can show.
    static constexpr float Precision = 0.001f;

    // Takes a value minus the base value, of which just the sign matters.
    const char* GetColor(float difference) const;

private:
    // Both return finished text, colour markup included, and are const, as the setters store the
    // result.
    virtual std::string OnSetStats(float currentValue, float baseValue) const = 0;
    virtual std::string OnSetUpgradeStats(float currentValue, float nextValue, float baseValue) const = 0;

    const std::string _key;
    // False for stats where a lower number is the better one, which swaps the two colours.
    const bool _biggerIsBetter;
    Rx::ReactiveProperty<std::string> _nameReactiveProperty, _valueReactiveProperty;
};

// Writes the numbers unscaled and passes over differences below Precision.
class FloatStatDataContext final : public StatDataContextBase {
public:
    using StatDataContextBase::StatDataContextBase;

private:
    std::string OnSetStats(float currentValue, float baseValue) const override;
    std::string OnSetUpgradeStats(float currentValue, float nextValue, float baseValue) const override;
};

// Shows fractions as percentages.
class PctStatDataContext final : public StatDataContextBase {
public:
    using StatDataContextBase::StatDataContextBase;

private:
    // Unlike the plain number row, these also mark differences that are too small to print, as
    // long as they are not zero.
    std::string OnSetStats(float currentValue, float baseValue) const override;
    std::string OnSetUpgradeStats(float currentValue, float nextValue, float baseValue) const override;
};

}
