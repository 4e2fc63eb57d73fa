// The logic of one screen. A presenter publishes into its bind context and never touches its view; its route makes it,
// calls the hooks and disposes it. docs/areas/ui.md shows one.
#pragma once

#include "game/ui/binding/bind_context.h"
#include "game/ui/routes/navigation/route.h"

namespace GameCore::UserInterfaceFramework {

namespace Views {
class ViewBase;
}
namespace Managers {
class IMainUiManager;
}

namespace RouteManagement::Routes {

// The side of a presenter that its route drives.
class IRoutedPresenter {
public:
    virtual ~IRoutedPresenter() = default;

    virtual void SetRoute(IRoute* route) = 0;
    virtual void RouteInitialize() = 0;
    virtual void RouteClose() = 0;
    virtual void RouteHide(Engine::Callback<> onHidden) = 0;
    virtual void RouteShow(Engine::Callback<> onShowed) = 0;
    virtual void RouteShowed() = 0;
    virtual void RouteHidden() = 0;
};

}

namespace Presenter {

class IPresenter {
public:
    virtual ~IPresenter() = default;

    // The view's key in the views table.
    virtual std::string ViewKey() const = 0;
};

// The side of a presenter that the UI manager sets up.
class IPresenterBridge {
public:
    virtual ~IPresenterBridge() = default;

    virtual Engine::Ref<Views::ViewBase> View() const = 0;
    virtual void SetView(Engine::Ref<Views::ViewBase> view) = 0;
    virtual Engine::Ref<Managers::IMainUiManager> UiManager() const = 0;
    virtual void SetUiManager(Engine::Ref<Managers::IMainUiManager> uiManager) = 0;
};

// Implemented once for each kind of model that a presenter can be given after it was opened.
template <class TContract>
class IModelContract {
public:
    virtual ~IModelContract() = default;
    virtual void UseModel(const TContract& model) = 0;
};

class PresenterBase : public Utility::Objects::DisposableObject,
                      public IPresenter,
                      public IPresenterBridge,
                      public RouteManagement::Routes::IRoutedPresenter {
public:
    PresenterBase();

    // Missing once the route has ended.
    const Engine::Ref<RouteManagement::Routes::IRoute>& Route() const { return _route; }

protected:
    DataBinding::BindContext& Context() const;

    // Once, before the view binds: publish the screen's keys here.
    virtual void OnInit() {}
    // Each calls its continuation exactly once, possibly later; the view's animation starts then.
    virtual void OnShow(Engine::Callback<> onShowed) { onShowed(); }
    virtual void OnHide(Engine::Callback<> onHidden) { onHidden(); }
    // The view's animation has ended. A forced close skips OnHide and OnHidden.
    virtual void OnShowed() {}
    virtual void OnHidden() {}
    // Once, while the view is still bound.
    virtual void OnClose() {}

private:
    void OnDispose() final;

    Engine::Ref<Views::ViewBase> View() const final { return _view; }
    void SetView(Engine::Ref<Views::ViewBase> view) final { _view = std::move(view); }
    Engine::Ref<Managers::IMainUiManager> UiManager() const final { return _uiManager; }
    void SetUiManager(Engine::Ref<Managers::IMainUiManager> uiManager) final { _uiManager = std::move(uiManager); }

    void SetRoute(RouteManagement::Routes::IRoute* route) final { _route = route; }
    void RouteInitialize() final;
    void RouteClose() final { Dispose(); }
    void RouteHide(Engine::Callback<> onHidden) final;
    void RouteShow(Engine::Callback<> onShowed) final;
    void RouteShowed() final { OnShowed(); }
    void RouteHidden() final;

    Engine::Ref<Views::ViewBase> _view;
    Engine::Ref<RouteManagement::Routes::IRoute> _route;
    DataBinding::BindContextPtr _bindContext;
    Engine::Ref<Managers::IMainUiManager> _uiManager;
};

// Hands a model to a presenter: `UseModel(route->Presenter(), model)`. The model's type has to be the contract's.
namespace BindModelExtensions {

[[noreturn]] void ThrowUnimplementedContract(const std::type_info& contract, const PresenterBase* presenter);

template <class TContract>
bool IsNoModel(const TContract& model) {
    if constexpr (
        requires { model.get(); } || requires { model.Get(); } || std::is_pointer_v<TContract>)
        return model == nullptr;
    else
        return false;
}

template <class TContract>
bool TryUseModel(PresenterBase* presenter, const TContract& model) {
    auto* contract = dynamic_cast<IModelContract<TContract>*>(presenter);
    if (!contract || IsNoModel(model)) return false;
    contract->UseModel(model);
    return true;
}

template <class TContract>
PresenterBase* UseModel(PresenterBase* presenter, const TContract& model) {
    if (IsNoModel(model)) throw Engine::ArgumentNullError("Model in contract can't be null", "model");
    if (!TryUseModel(presenter, model)) ThrowUnimplementedContract(typeid(TContract), presenter);
    return presenter;
}

}

}
}
