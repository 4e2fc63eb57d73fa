/*
 * Hands one bind context to the binders found below a node, and frames show and hide animations
 * with events. The binder list is collected lazily: a stale flag is resolved on waking, by the
 * next SetContext or by a forced refresh. Nested elements end the search and are kept in a list of
 * their own, to be served only when that option is set. A panel passes its calls on to its
 * elements and joins their callbacks into one.
 */
#include "game/ui/routes/views/view_element.h"

#include "game/ui/binding/binders/view_binder_base.h"
#include "platform/assets/registry.h"
#include "platform/canvas/rect_transform.h"

namespace GameCore::UserInterfaceFramework::Views {

Engine::RectTransform& ViewBase::RectTransform() const { return *GetComponent<Engine::RectTransform>(); }

bool ViewElement::SetContext(DataBinding::BindContext* bindContext) {
    if (!bindContext) return false;
    // The old context goes first, because RefreshBinders binds whenever there is one: the new
    // binders would be bound to the old context and then again to the new.
    if (_binderDirty) {
        DropContext();
        RefreshBinders();
    }
    _bindContext = bindContext;
    BindAll();
    return true;
}

void ViewElement::DropContext() {
    UnbindAll();
    _bindContext = {};
}

void ViewElement::Show(Engine::Callback<> callback) {
    BeginShow();
    const Engine::Callback<> completion = Completion(std::move(callback), EndShowing);
    // The begin event has fired by now, even when no animation exists and the completion runs at
    // once.
    _animation ? _animation->ShowAnimation(completion) : completion();
}

void ViewElement::Hide(Engine::Callback<> callback) {
    BeginHide();
    const Engine::Callback<> completion = Completion(std::move(callback), EndHiding);
    _animation ? _animation->HideAnimation(completion) : completion();
}

void ViewElement::SetDefault() {
    if (_animation) _animation->ResetAnimation(true);
}

void ViewElement::OnAwake() {
    if (_binderDirty) RefreshBinders();
    if (!_animation) _animation = GetComponent<ViewAnimationBase>();
}

void ViewElement::OnChildrenChanged() {
    // Only marks: the binders already bound stay bound until the next SetContext or refresh.
    if (_autoRefresh) _binderDirty = true;
}

void ViewElement::RefreshBinders() {
    // Must precede the clearing, since these lists are the only record of what has to be unbound.
    UnbindAll();
    _binders.clear();
    _dependElements.clear();
    Collect(GetNode());
    _binderDirty = false;
    if (_bindContext) BindAll();
}

void ViewElement::Collect(const Engine::Node& node) {
    // Another element owns everything below it, so the walk stops there. With A above B above C, A
    // lists B, and B lists C.
    if (const auto element = node.GetComponent<ViewElement>(); element && element.Get() != this)
        return _dependElements.push_back(element);
    for (const auto& binder : node.GetComponents<Binder::ViewBinderBase>()) _binders.push_back(binder);
    for (const Engine::Node* child : node.Children()) Collect(*child);
}

void ViewElement::BindAll() {
    if (_bindAnotherElements) {
        for (const auto& element : _dependElements) {
            if (element) element->SetContext(_bindContext.Get());
        }
        _elementBound = true;
    }
    for (const auto& binder : _binders) {
        if (binder) binder->Bind(_bindContext.Get());
    }
}

void ViewElement::UnbindAll() {
    for (const auto& binder : _binders) {
        if (binder) binder->Unbind();
    }
    // The flag limits this to contexts that BindAll handed out; nested elements that got theirs
    // elsewhere keep them. Clearing it here makes a second call stop at this line.
    if (!std::exchange(_elementBound, false)) return;
    for (const auto& element : _dependElements) {
        if (element) element->DropContext();
    }
}

Engine::Callback<> ViewElement::Completion(Engine::Callback<> callback, const Engine::WiredEvent<>& ended) {
    // The caller's callback runs before the ended event. The event is held by reference, so it has
    // to be a member of this element.
    return {this, [callback, &ended] {
                callback();
                ended();
            }};
}
REGISTER_TYPE(ViewElement)

bool ViewPanel::SetContext(DataBinding::BindContext* bindContext) {
    for (const auto& view : _subViews) view->SetContext(bindContext);
    return true;
}

void ViewPanel::DropContext() {
    for (const auto& view : _subViews) view->DropContext();
}

void ViewPanel::SetDefault() {
    for (const auto& view : _subViews) view->SetDefault();
}

void ViewPanel::PlayAll(void (ViewBase::*play)(Engine::Callback<>), const Engine::Callback<>& callback) {
    // With no elements nobody would ever count down, so the end is reported here.
    if (_subViews.empty()) return callback();
    // The counter is shared by all copies of the callback and starts at the full number before
    // anything plays. Three elements without animations take it to 2, 1 and 0 inside the loop
    // below, and the third one reports the end.
    const Engine::Callback<> countDown(this, [callback, left = std::make_shared<size_t>(_subViews.size())] {
        if (--*left == 0) callback();
    });
    for (const auto& view : _subViews) ((*view).*play)(countDown);
}
REGISTER_TYPE(ViewPanel)

}
