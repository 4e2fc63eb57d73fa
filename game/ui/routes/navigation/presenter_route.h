// A route that makes a presenter when it opens, drives it through its states and disposes it when it ends.
#pragma once

#include "game/ui/routes/navigation/route_base.h"

namespace GameCore::UserInterfaceFramework::RouteManagement::Routes {

class IRoutedPresenter;

class PresenterRoute final : public RouteBase {
public:
    PresenterRoute(Scenes::ISceneController& scene, Scenes::Nodes::NodeBase& node,
                   UserInterfaceFramework::Presenter::PresenterType type)
        : RouteBase(scene, node), _type(std::move(type)) {}

    UserInterfaceFramework::Presenter::PresenterBase* Presenter() const override { return _presenter.get(); }

private:
    void OnStart() override;
    void OnShowing() override;
    void OnShown() override;
    void OnHiding() override;
    void OnHidden() override;
    void OnEndState() override;
    std::string GetPresenterName() const override { return _presenter ? _type.Name() : std::string(); }

    IRoutedPresenter& Routed() const;

    UserInterfaceFramework::Presenter::PresenterType _type;
    std::shared_ptr<UserInterfaceFramework::Presenter::PresenterBase> _presenter;
};

}  // namespace GameCore::UserInterfaceFramework::RouteManagement::Routes
