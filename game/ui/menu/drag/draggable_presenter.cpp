/*
 * Turns the model's drag events into bound properties for the view: a begin places and activates
 * the icon, dragging moves it, and a failed end asks for a flight back to the start. A successful
 * drop, or the view's signal that the flight is over, resets the state through DefineDefault.
 */
#include "game/ui/menu/drag/draggable_presenter.h"

#include "platform/render/sprite.h"

namespace GameLayer::UserInterface::Panels {

void DraggablePresenter::UseModel(GameCore::DragSystem::IDraggableListenerProvider* const& model) {
    _subscriptions.Add(model->BeginDragOp.Add(this, &DraggablePresenter::OnBeginDrag));
    _subscriptions.Add(model->DraggingOp.Add(this, [this](Engine::Vector2 position) { _position.SetValue(position); }));
    _subscriptions.Add(model->EndDragOp.Add(this, &DraggablePresenter::OnEndDrag));
}

void DraggablePresenter::OnInit() {
    Context().Bind("Position", _position);
    Context().Bind("ItemIcon", _itemIcon);
    Context().Bind("Activation", _activation);
    Context().Bind("ItemGlidexProcessing", _flyBack);
    Context().Signal("ItemGlidexComplete", this, &DraggablePresenter::OnGlidexComplete);
}

void DraggablePresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(onShowed);
    DefineDefault();
}

void DraggablePresenter::DefineDefault() {
    _flyBack.SetValue({false, {0, 0}});
    _activation.SetValue(false);
}

void DraggablePresenter::OnBeginDrag(const Engine::Ref<Engine::Sprite>& icon, Engine::Vector2 start) {
    // Kept because EndDragOp brings no position, and a failed drop needs this one as the target of
    // the flight.
    _startPosition = start;
    _position.SetValue(start);
    _itemIcon.SetValue(icon);
    _activation.SetValue(true);
}

void DraggablePresenter::OnEndDrag(bool dropped) {
    // On a failed drop _activation stays true during the flight; OnGlidexComplete clears it.
    if (dropped)
        DefineDefault();
    else
        _flyBack.SetValue({true, _startPosition});
}

}
