/*
 * Two controls with one pattern: OnAwake builds a pool, and a rent call returns what was handed
 * out before, rents afresh and lists the result. Renting needs OnAwake to have run, because
 * value() throws on a missing pool.
 */
#include "game/ui/routes/lines/ui_rent_controls.h"

#include "platform/assets/registry.h"
#include "platform/base/format.h"

namespace GameCore::UiElementsBuilderSystem {

using namespace Utility::UserInterface::AnchorPresets;

REGISTER_TYPE(UiRentPlaceControl)
REGISTER_TYPE(UiRentTransitionControl)

std::string UiTransitionData::ToString() const {
    return Engine::Format("Transition From: {0} To: {1}", Source, Target);
}

void UiRentPlaceControl::OnAwake() { _pool.emplace(_template, _contentRoot, _poolRoot); }

const UiRentPlaceControl::Places& UiRentPlaceControl::RentCatalogSpace(int placeCount) {
    ClearCatalog();
    float y = _topOffsetY;
    for (int i = 0; i < placeCount; ++i) {
        Engine::RectTransform& place = *_places.emplace_back(_pool.value().Rent());
        // Anchor and pivot come before the position, which is measured from them; the top-left
        // pivot makes -y the top edge of the place.
        RectTransformExtensions::SetAnchor(place, _anchors);
        RectTransformExtensions::SetPivot(place, PivotPreset::TopLeft);
        place.SetSizeDelta(_sectionDeltaSize);
        place.SetAnchoredPosition({0, -y});
        // With a top offset of 10, a height of 100 and a spacing of 5, the places sit at -10, -115
        // and -220.
        y += _sectionDeltaSize.y + _spacingY;
    }
    return _places;
}

void UiRentPlaceControl::ClearCatalog() {
    // The pool is touched here just for rented places, so clearing an empty list works even before
    // OnAwake.
    for (const auto& place : _places) _pool->Return(place);
    _places.clear();
}

void UiRentTransitionControl::OnAwake() { _pool.emplace(_template, _contentRoot, _poolRoot); }

const UiRentTransitionControl::Lines& UiRentTransitionControl::RentTransitions(
    std::span<const UiTransitionData> transitions) {
    ClearContent();
    for (const UiTransitionData& transition : transitions) {
        UiLineBuilderSystem::UiLineBuilder& line = *_lines.emplace_back(_pool.value().Rent());
        line.GetRectTransform().SetAnchoredPosition({0, 0});
        line.Refresh(transition.Source, transition.Target);
        line.SetActive(true);
    }
    return _lines;
}

void UiRentTransitionControl::ClearContent() {
    for (const auto& line : _lines) _pool->Return(line);
    _lines.clear();
}

}
