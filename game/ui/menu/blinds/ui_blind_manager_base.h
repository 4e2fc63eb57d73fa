// A blind is a full-screen layer, in a UI scene of its own, that screens raise and lower around slow or abrupt changes.
// Requests that overlap join the transition under way, and the last request decides where the blind ends.
#pragma once

#include "game/ui/screen.h"

namespace GameLayer::UserInterface::Panels::Loaders {

// The work of a blind, whatever its contract and presenter.
class BlindRoute final : public Engine::Tracked {
public:
    void Open(IUiManager& uiManager, const std::string& sceneKey, const std::string& routeKey,
              Framework::Presenter::PresenterType presenter);
    // Pending callbacks never run.
    void Close();

    bool IsInState(RouteState state) const { return _route && _route->IsInState(state); }
    void Show(Engine::Callback<> onShowed) { Request(true, std::move(onShowed)); }
    void Hide(Engine::Callback<> onHidden) { Request(false, std::move(onHidden)); }

    // A transition starts: true to show.
    Engine::Event<bool> Starting;

private:
    using ExecutionActionHolder = std::vector<Engine::Callback<>>;

    void Request(bool shown, Engine::Callback<> callback);
    void Arrive(bool shown);
    void MoveOn();
    bool RestsAt(bool shown) const;
    ExecutionActionHolder& PendingFor(bool shown) { return shown ? _pendingShow : _pendingHide; }

    UiScenePtr _scene;
    RoutePtr _route;
    Rx::CompositeDisposable _subscriptions;
    ExecutionActionHolder _pendingShow, _pendingHide;
    bool _wantedShown = false;
};

template <class TPresenter, class TContract>
class UiBlindManagerBase : public Engine::Tracked, public TContract, public Di::IInitializable, public Di::IDisposable {
public:
    void Initialize() final {
        _blind.Open(_uiManager, SceneKey(), RouteKey(), Framework::Presenter::PresenterType::Of<TPresenter>());
        _blind.Starting.Add(this, [this](bool shows) { shows ? OnShow() : OnHide(); });
        OnInitialize();
    }

    void Dispose() final {
        OnDispose();
        _blind.Close();
    }

    bool IsShown() const final { return IsInState(RouteState::Shown); }
    bool IsInState(RouteState state) const final { return _blind.IsInState(state); }
    void Show(Engine::Callback<> onShowed = {}) final { _blind.Show(std::move(onShowed)); }
    void Hide(Engine::Callback<> onHidden = {}) final { _blind.Hide(std::move(onHidden)); }

protected:
    explicit UiBlindManagerBase(IUiManager& uiManager) : _uiManager(uiManager) {}

    virtual std::string RouteKey() const = 0;
    virtual std::string SceneKey() const = 0;
    virtual void OnInitialize() {}
    virtual void OnDispose() {}
    // Only when a transition starts, not when a request joins one.
    virtual void OnHide() {}
    virtual void OnShow() {}

private:
    IUiManager& _uiManager;
    BlindRoute _blind;
};

}
