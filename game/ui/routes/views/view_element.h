// A view that owns the binders below it, down to the next element, and a panel made of several such elements.
#pragma once

#include <vector>

#include "game/ui/routes/views/view_base.h"
#include "platform/assets/wired_event.h"

namespace GameCore::UserInterfaceFramework {

namespace Binder {
class ViewBinderBase;
}

namespace Views {

class ViewElement final : public ViewBase {
public:
    STORED_FIELDS(BeginHide, EndHiding, BeginShow, EndShowing, _autoRefresh, _bindAnotherElements, _animation)

    bool SetContext(DataBinding::BindContext* bindContext) override;
    void DropContext() override;
    void Show(Engine::Callback<> callback) override;
    void Hide(Engine::Callback<> callback) override;
    void SetDefault() override;

    // Searches for the binders now, and binds them anew when there is a context.
    void ForceRefresh() { RefreshBinders(); }
    DataBinding::BindContext* Context() const { return _bindContext.Get(); }

    Engine::WiredEvent<> BeginHide;
    Engine::WiredEvent<> EndHiding;
    Engine::WiredEvent<> BeginShow;
    Engine::WiredEvent<> EndShowing;

private:
    void OnAwake() override;
    void OnChildrenChanged() override;
    void OnDestroy() override { DropContext(); }

    void RefreshBinders();
    void Collect(const Engine::Node& node);
    void BindAll();
    void UnbindAll();
    Engine::Callback<> Completion(Engine::Callback<> callback, const Engine::WiredEvent<>& ended);

    // A change of the node's children marks the binders stale.
    bool _autoRefresh = false;
    // The nested elements get the same context.
    bool _bindAnotherElements = false;
    // By default the one on the same node; there may be none.
    Engine::Ref<ViewAnimationBase> _animation;

    Engine::Ref<DataBinding::BindContext> _bindContext;
    bool _binderDirty = true;
    std::vector<Engine::Ref<Binder::ViewBinderBase>> _binders;
    std::vector<Engine::Ref<ViewElement>> _dependElements;
    bool _elementBound = false;
};

// Its elements animate independently; it has shown or hidden when the last of them has.
class ViewPanel final : public ViewBase {
public:
    STORED_FIELDS(_subViews)

    bool SetContext(DataBinding::BindContext* bindContext) override;
    void DropContext() override;
    void Show(Engine::Callback<> callback) override { PlayAll(&ViewBase::Show, callback); }
    void Hide(Engine::Callback<> callback) override { PlayAll(&ViewBase::Hide, callback); }
    void SetDefault() override;

private:
    void PlayAll(void (ViewBase::*play)(Engine::Callback<>), const Engine::Callback<>& callback);

    std::vector<Engine::Ref<ViewElement>> _subViews;
};

}
}
