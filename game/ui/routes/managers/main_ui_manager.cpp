/*
 * Gives presenters their views out of pools. CreatePresenter makes the presenter, rents a view,
 * injects its components and joins the two. A pool is built when its key is first rented, under
 * the layer that the configuration names. Each rented view is recorded with its pool, and
 * ReturnView relies on that record. The layer manager is shared by all managers, while pools and
 * records belong to one.
 */
#include "game/ui/routes/managers/main_ui_manager.h"

#include "game/ui/routes/managers/ui_configuration.h"
#include "game/ui/routes/presenters/presenter_base.h"
#include "platform/assets/instantiate.h"
#include "platform/base/text.h"
#include "platform/di/scene_context.h"
#include "platform/scene/scene.h"

namespace GameCore::UserInterfaceFramework::Managers {

namespace {

// Shared by all main managers; missing again once its node has been destroyed.
Engine::Ref<Layering::LayerManager> layerManager;

}

MainUiManager::MainUiManager(Configuration::Config<UiConfiguration> config) : _config(config) {
    if (layerManager) return;
    layerManager = Engine::Instantiate(_config->LayerManager());
    // The shared reference outlives a scene, so its node must too.
    Engine::KeepAcrossScenes(layerManager->GetNode());
}

Engine::Rect MainUiManager::CanvasRect() const { return layerManager->CanvasRect(); }

std::shared_ptr<Presenter::PresenterBase> MainUiManager::CreatePresenter(Di::Container& container,
                                                                         const Presenter::PresenterType& type,
                                                                         const std::string& viewKey) {
    const std::shared_ptr<Presenter::PresenterBase> presenter = type.Make(container);
    Presenter::IPresenterBridge& bridge = *presenter;
    bridge.SetUiManager(this);

    // The presenter has to exist by now, since a blank key falls back on the one it supplies.
    Views::ViewBase& view = RentView(Engine::IsBlank(viewKey) ? presenter->ViewKey() : viewKey);
    // Injection happens at every rent, so a reused view gets its dependencies from the current
    // container, and before the presenter receives it.
    Di::InjectComponents(container, view.GetNode());
    bridge.SetView(view);
    return presenter;
}

Views::ViewBase& MainUiManager::RentView(const std::string& viewKey) {
    ViewPool& pool = GetViewPool(viewKey);
    Views::ViewBase& view = *pool.Rent();
    view.GetNode().SetName(viewKey);
    _rentedViews[&view] = &pool;
    return view;
}

void MainUiManager::ReturnView(Views::ViewBase& view) {
    // Extracting looks up and removes in one step, so returning the same view twice throws instead
    // of putting it in the pool twice.
    const auto rented = _rentedViews.extract(&view);
    if (!rented) throw Engine::InvalidOperationError("This object doesn't rented in this ui manager.");
    view.ResetView();
    rented.mapped()->Return(view);
}

MainUiManager::ViewPool& MainUiManager::GetViewPool(const std::string& viewKey) {
    if (const auto found = _viewsPool.find(viewKey); found != _viewsPool.end()) return *found->second;

    const ViewInfo* info = _config->ViewsData().Views().Find(viewKey);
    // Nothing has been stored yet, so a later request for the key looks it up again.
    if (!info) throw Engine::InvalidOperationError("Not found view " + viewKey);
    const Layering::UiLayer& layer = layerManager->GetLayer(info->Layer());
    auto pool =
        std::make_unique<ViewPool>(info->View(), info->UseSafeZone() ? layer.SafeZoneContainer : layer.Container);
    pool->SetAutoTrimOption(
        Utility::Pooling::AutoTrimming::AutoTrimOption::After(info->PoolLifeTime(), info->MaxDefaultPoolCount()));
    return *(_viewsPool[viewKey] = std::move(pool));
}

}
