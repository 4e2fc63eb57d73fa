/*
 * Turns a stat's numbers into the text of its row. The public setters pass the numbers to the
 * subclass's formatter and put the result into the reactive property that Bind connected to the
 * view. Colours come from GetColor, which gets a difference from the base value. The percentage
 * formatter multiplies by 100 first, so Precision there means thousandths of a percentage point.
 */
#include "game/ui/shop/store/stat_data_contexts.h"

#include "game/ui/shop/common/shop_texts.h"
#include "platform/localisation/localisation.h"

namespace GameLayer::UserInterface::Panels::Store {

using Localisation::Format;

void StatDataContextBase::SetStats(float currentValue, float baseValue) {
    _valueReactiveProperty.SetValue(OnSetStats(currentValue, baseValue));
}

void StatDataContextBase::SetUpgradeStats(float currentValue, float nextValue, float baseValue) {
    _valueReactiveProperty.SetValue(OnSetUpgradeStats(currentValue, nextValue, baseValue));
}

void StatDataContextBase::Bind(BindContext& context) {
    context.TextData("Name", _nameReactiveProperty);
    context.TextData("Value", _valueReactiveProperty);
}

// If smaller is better, a difference of -2 gives false == false and so the better colour. Zero
// counts as not greater, which is worse where bigger is better.
const char* StatDataContextBase::GetColor(float difference) const {
    return (difference > 0) == _biggerIsBetter ? BetterColorCode : WorseColorCode;
}

std::string FloatStatDataContext::OnSetStats(float currentValue, float baseValue) const {
    const float gain = currentValue - baseValue;
    std::string text = Format("{0:0.###}", currentValue);
    // A current value of 12.5 over a base of 10 reads 12.5 (+2.5), while a gain of 0.0004 adds
    // nothing.
    if (std::abs(gain) >= Precision) text += Format(" (<color={0}>{1:+0.###;-0.###}</color>)", GetColor(gain), gain);
    return text;
}

// The new value is coloured against the base, not against the current one. Going from 10 to 12
// with a base of 15 is still worse where bigger is better.
std::string FloatStatDataContext::OnSetUpgradeStats(float currentValue, float nextValue, float baseValue) const {
    if (std::abs(nextValue - currentValue) >= Precision)
        return Format("{0:0.###} >> <color={1}>{2:0.###}</color>", currentValue, GetColor(nextValue - baseValue),
                      nextValue);
    return Format("{0:0.###}", currentValue);
}

std::string PctStatDataContext::OnSetStats(float currentValue, float baseValue) const {
    const float current = currentValue * 100, gain = current - baseValue * 100;
    std::string text = Format("{0:0.###}%", current);
    if (std::abs(gain) >= Precision)
        text += Format(" (<color={0}>{1:+0.###;-0.###}%</color>)", GetColor(gain), gain);
    else if (gain != 0)
        text += Format(" (<color={0}>{1:+<0.###;-<0.###}%</color>)", GetColor(gain), std::copysign(Precision, gain));
    return text;
}

std::string PctStatDataContext::OnSetUpgradeStats(float currentValue, float nextValue, float baseValue) const {
    const float current = currentValue * 100, next = nextValue * 100;
    const char* color = GetColor(next - baseValue * 100);
    if (std::abs(next - current) >= Precision)
        return Format("{0:0.###}% >> <color={1}>{2:0.###}%</color>", current, color, next);
    // A change too small to print leaves the current value, with a coloured tilde before it as the
    // sign that something changes.
    return next == current ? Format("{0:0.###}%", current) : Format("<color={0}>~</color>{1:0.###}%", color, current);
}

}
