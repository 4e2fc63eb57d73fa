// The views of one cell and of one column of a table.
#pragma once

#include <optional>

#include "game/core/pooling/component_pool.h"
#include "game/ui/binding/data/collection_layout_data.h"
#include "game/ui/routes/utilities/anchor_presets.h"
#include "platform/canvas/rect_transform.h"

namespace Engine {
class Image;
class Label;
}

namespace GameCore::UserInterfaceFramework::Datas::Layout {

// What cells and columns share: a background, and the presets by which their rectangle is anchored.
class LayoutViewElementBase : public Engine::UiComponent {
public:
    STORED_FIELDS(_background, _anchor, _pivot)

protected:
    // Also puts the rectangle at its anchor.
    void Resize(Engine::Vector2 size) const;

    Engine::Ref<Engine::Image> _background;

private:
    Utility::UserInterface::AnchorPresets::AnchorPresets _anchor{};
    Utility::UserInterface::AnchorPresets::PivotPreset _pivot{};
};

class LayoutCellViewElement final : public LayoutViewElementBase {
public:
    STORED_FIELDS_WITH(LayoutViewElementBase, _lineImage, _text)

    Engine::RectTransform& CellTransform() const { return GetRectTransform(); }
    void Fill(const CollectionLayoutCell& data);

private:
    Engine::Ref<Engine::Image> _lineImage;
    Engine::Ref<Engine::Label> _text;
};

class LayoutColumnViewElement final : public LayoutViewElementBase {
public:
    STORED_FIELDS_WITH(LayoutViewElementBase, _cellTemplate)

    Engine::RectTransform& ColumnTransform() const { return GetRectTransform(); }
    // Adds to the cells that are shown: to fill it anew, call Clear first.
    void Fill(const CollectionLayoutColumn& data);
    void Clear();

private:
    Engine::Ref<LayoutCellViewElement> _cellTemplate;
    std::vector<Engine::Ref<LayoutCellViewElement>> _cells;
    std::optional<Utility::Pooling::VessinComponentPool<LayoutCellViewElement>> _pool;
};

}
