/*
 * Turns the table's data into rectangles. A column rents one cell view for each cell, hangs it
 * below those before it, then sizes itself to the stack. The rented cells stay listed in the
 * column until Clear returns them, and both kinds of view size and anchor themselves through the
 * same Resize.
 */
#include "game/ui/binding/data/layout_view_elements.h"

#include "platform/assets/registry.h"
#include "platform/canvas/graphics/image.h"
#include "platform/canvas/graphics/label.h"

namespace GameCore::UserInterfaceFramework::Datas::Layout {

REGISTER_TYPE(LayoutCellViewElement)
REGISTER_TYPE(LayoutColumnViewElement)

void LayoutViewElementBase::Resize(Engine::Vector2 size) const {
    using namespace Utility::UserInterface::AnchorPresets::RectTransformExtensions;
    Engine::RectTransform& rect = GetRectTransform();
    rect.SetSizeDelta(size);
    SetAnchor(rect, _anchor);
    SetPivot(rect, _pivot);
}

void LayoutCellViewElement::Fill(const CollectionLayoutCell& data) {
    _background->SetColor(data.Color);
    _text->SetText(data.Text);
    _text->SetColor(data.TextColor);
    Resize(data.Size);
    _lineImage->SetColor(data.LineColor);
}

void LayoutColumnViewElement::Fill(const CollectionLayoutColumn& data) {
    _background->SetColor(data.Color);
    if (data.Cells.empty()) return;
    if (!_pool) _pool.emplace(_cellTemplate, ColumnTransform(), ColumnTransform());

    float width = 0, top = 0;
    for (const CollectionLayoutCell& cell : data.Cells) {
        LayoutCellViewElement& view = *_cells.emplace_back(_pool->Rent());
        view.Fill(cell);
        // Downward is negative y: after a cell 20 high and a gap of 5, the next sits at -25.
        view.CellTransform().SetAnchoredPosition({0, -top});
        width = std::max(width, cell.Size.x);
        top += cell.Size.y + data.CellOffset;
    }
    // The loop adds a gap after the last cell too, so one comes off: heights 20 and 30 with gap 5
    // reach 60, and the column is 55.
    Resize({width, top - data.CellOffset});
}

void LayoutColumnViewElement::Clear() {
    for (const auto& cell : _cells) _pool->Return(cell);
    _cells.clear();
}

}
