// Controls that lay out pooled places and connector lines. The lists they answer are their own, good until the next
// call.
#pragma once

#include <optional>

#include "game/core/pooling/component_pool.h"
#include "game/ui/routes/lines/ui_line_builder.h"
#include "game/ui/routes/utilities/anchor_presets.h"

namespace GameCore::UiElementsBuilderSystem {

struct UiTransitionData {
    std::string ToString() const;
    bool operator==(const UiTransitionData&) const = default;

    Engine::Vector2 Source{0};
    Engine::Vector2 Target{0};
};

// Stacks rectangles of one size downwards.
class UiRentPlaceControl final : public Engine::Component {
public:
    using Places = std::vector<Engine::Ref<Engine::RectTransform>>;

    STORED_FIELDS(_sectionDeltaSize, _topOffsetY, _spacingY, _anchors, _template, _poolRoot, _contentRoot)

    // Takes back the places rented before.
    const Places& RentCatalogSpace(int placeCount);
    void ClearCatalog();

private:
    void OnAwake() override;

    Engine::Vector2 _sectionDeltaSize{0};
    float _topOffsetY = 0;
    float _spacingY = 0;
    Utility::UserInterface::AnchorPresets::AnchorPresets _anchors{};
    Engine::Ref<Engine::RectTransform> _template, _poolRoot, _contentRoot;

    Places _places;
    std::optional<Utility::Pooling::VessinComponentPool<Engine::RectTransform>> _pool;
};

// Draws one line for each transition.
class UiRentTransitionControl final : public Engine::Component {
public:
    using Lines = std::vector<Engine::Ref<UiLineBuilderSystem::UiLineBuilder>>;

    STORED_FIELDS(_template, _poolRoot, _contentRoot)

    // Takes back the lines rented before.
    const Lines& RentTransitions(std::span<const UiTransitionData> transitions);
    void ClearContent();

private:
    void OnAwake() override;

    Engine::Ref<UiLineBuilderSystem::UiLineBuilder> _template;
    Engine::Ref<Engine::Transform> _poolRoot, _contentRoot;

    Lines _lines;
    std::optional<Utility::Pooling::VessinComponentPool<UiLineBuilderSystem::UiLineBuilder>> _pool;
};

}
