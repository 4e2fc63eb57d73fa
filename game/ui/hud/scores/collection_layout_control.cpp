/*
 * Turns one table record into a row of column views. Fill rents a column from the pool for each
 * entry and sets it to the right of the last; Clear gives them back for the next fill. The binder
 * ties both to a presenter's commands.
 */
#include "game/ui/hud/scores/collection_layout_control.h"

#include "game/ui/binding/collections/collection_binder.h"
#include "platform/assets/registry.h"

namespace GameLayer::UserInterface {

namespace UIControls {

REGISTER_TYPE(CollectionLayoutControl)
REGISTER_TYPE(CollectionBinderObserverControl)

void CollectionLayoutControl::Fill(const GameCore::UserInterfaceFramework::Datas::Layout::CollectionLayoutData& data) {
    using namespace Utility::UserInterface::AnchorPresets::RectTransformExtensions;
    // Leaving early keeps an empty table from giving the content a width of minus one offset.
    if (data.Columns.empty()) return;
    Engine::RectTransform& content = GetRectTransform();
    if (!_pool) _pool.emplace(_columnTemplate, content, content);

    float left = 0, height = 0;
    for (const auto& cells : data.Columns) {
        Column& column = *_columns.emplace_back(_pool->Rent());
        column.Fill(cells);
        Engine::RectTransform& rect = column.ColumnTransform();
        rect.SetAnchoredPosition({left, 0});
        left += rect.SizeDelta().x + data.ColumnOffset;
        height = std::max(height, rect.SizeDelta().y);
    }
    // After the loop, left holds one offset too many: widths of 300 and 80 with an offset of 5 put
    // the columns at 0 and 305 and leave 390, so the content is 385 wide.
    content.SetSizeDelta({left - data.ColumnOffset, height});
    SetAnchor(content, _anchor);
    SetPivot(content, _pivot);
}

void CollectionLayoutControl::Clear() {
    // Fill makes the pool before it adds any column, so a Clear ahead of the first fill finds no
    // columns and does not touch the empty _pool.
    for (const Engine::Ref<Column>& column : std::exchange(_columns, {})) {
        column->Clear();
        _pool->Return(column);
    }
}

void CollectionBinderObserverControl::OnAwake() {
    if (!_collectionBinder) throw Engine::NullReferenceError("CollectionBinder not exist");
}

}

namespace GameHud {

REGISTER_TYPE(CollectionLayoutBinder)

void CollectionLayoutBinder::OnBind(GameCore::UserInterfaceFramework::DataBinding::BindContext&) {
    using namespace GameCore::UserInterfaceFramework;
    if (!DataBinding::IsValidKey(_fillKey) || !DataBinding::IsValidKey(_clearKey)) return;
    Binds().Signal<Datas::Layout::CollectionLayoutData>(_fillKey, &*_control,
                                                        &UIControls::CollectionLayoutControl::Fill);
    Binds().Signal(_clearKey, &*_control, &UIControls::CollectionLayoutControl::Clear);
}

}
}
