// A table: columns of cells side by side, from one record.
#pragma once

#include "game/ui/binding/binders/view_binder_base.h"
#include "game/ui/binding/data/layout_view_elements.h"

namespace GameCore::UserInterfaceFramework::Binder::Collections {
class CollectionBinder;
}

namespace GameLayer::UserInterface {

namespace UIControls {

// Its own rectangle takes the size of the table.
class CollectionLayoutControl final : public Engine::UiComponent {
public:
    STORED_FIELDS(_columnTemplate, _anchor, _pivot)

    // Lays the columns over those that are shown: to fill it anew, call Clear first.
    void Fill(const GameCore::UserInterfaceFramework::Datas::Layout::CollectionLayoutData& data);
    void Clear();

private:
    using Column = GameCore::UserInterfaceFramework::Datas::Layout::LayoutColumnViewElement;

    Engine::Ref<Column> _columnTemplate;
    Utility::UserInterface::AnchorPresets::AnchorPresets _anchor{};
    Utility::UserInterface::AnchorPresets::PivotPreset _pivot{};

    std::optional<Utility::Pooling::VessinComponentPool<Column>> _pool;
    std::vector<Engine::Ref<Column>> _columns;
};

// Only checks that it was linked to a collection binder.
class CollectionBinderObserverControl final : public Engine::Component {
public:
    STORED_FIELDS(_collectionBinder)

private:
    void OnAwake() override;

    Engine::Ref<GameCore::UserInterfaceFramework::Binder::Collections::CollectionBinder> _collectionBinder;
};

}

namespace GameHud {

// Both keys are commands, and it needs both.
class CollectionLayoutBinder final : public GameCore::UserInterfaceFramework::Binder::ViewBinderBase {
public:
    STORED_FIELDS(_fillKey, _clearKey, _control)

private:
    void OnBind(GameCore::UserInterfaceFramework::DataBinding::BindContext& bindContext) override;

    std::string _fillKey, _clearKey;
    Engine::Ref<UIControls::CollectionLayoutControl> _control;
};

}
}
