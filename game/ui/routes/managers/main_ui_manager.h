// Owns the layers and one pool of instances for each view key, for the whole run, and gives each presenter its view.
#pragma once

#include "game/core/config/config.h"
#include "game/core/pooling/component_pool.h"
#include "game/ui/routes/presenters/ui_manager.h"
#include "game/ui/routes/views/view_base.h"

namespace GameCore::UserInterfaceFramework {

class UiConfiguration;

namespace Managers {

class MainUiManager final : public Engine::Tracked, public IMainUiManager {
public:
    // Instantiates the shared layer manager if there is none at the moment; otherwise the existing
    // one is used.
    explicit MainUiManager(Configuration::Config<UiConfiguration> config);

    Engine::Rect CanvasRect() const override;
    // A blank viewKey selects the presenter's own key. The view stays rented until ReturnView is
    // called with it.
    std::shared_ptr<Presenter::PresenterBase> CreatePresenter(Di::Container& container,
                                                              const Presenter::PresenterType& type,
                                                              const std::string& viewKey) override;
    Views::ViewBase& RentView(const std::string& viewKey) override;
    // Throws InvalidOperationError for a view that is not currently rented from this manager.
    void ReturnView(Views::ViewBase& view) override;

private:
    using ViewPool = Utility::Pooling::VessinComponentPool<Views::ViewBase>;

    ViewPool& GetViewPool(const std::string& viewKey);

    // Entries are added but not removed, because _rentedViews points at the pools.
    std::unordered_map<std::string, std::unique_ptr<ViewPool>> _viewsPool;
    Configuration::Config<UiConfiguration> _config;
    // Holds the views that are out at present, by address.
    std::unordered_map<const Views::ViewBase*, ViewPool*> _rentedViews;
};

}

}
