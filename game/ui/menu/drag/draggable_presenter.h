// Draws the icon of an item that is being dragged, and flies it back when the drop fails.
#pragma once

#include "game/ui/menu/drag/i_draggable_listener_provider.h"
#include "game/ui/screen.h"

namespace GameLayer::UserInterface::Panels {

class DraggablePresenter final : public PresenterBase,
                                 public IModelContract<GameCore::DragSystem::IDraggableListenerProvider*> {
public:
    std::string ViewKey() const override { return "draggable_view"; }
    void UseModel(GameCore::DragSystem::IDraggableListenerProvider* const& model) override;

private:
    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnClose() override { _subscriptions.Clear(); }

    void DefineDefault();
    void OnGlidexComplete() { DefineDefault(); }
    void OnBeginDrag(const Engine::Ref<Engine::Sprite>& icon, Engine::Vector2 start);
    void OnEndDrag(bool dropped);

    Rx::CompositeDisposable _subscriptions;
    Engine::Vector2 _startPosition{};
    Rx::ReactiveProperty<Engine::Vector2> _position;
    Rx::ReactiveProperty<Engine::Ref<Engine::Sprite>> _itemIcon;
    Rx::ReactiveProperty<bool> _activation;
    // Whether to fly back, and where to.
    Rx::ReactiveProperty<std::pair<bool, Engine::Vector2>> _flyBack;
};

}
