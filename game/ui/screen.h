// The one include of a screen's header: the presenter base, binds, routes, dialogs and streams, with their names
// brought into GameLayer::UserInterface.
#pragma once

#include "game/ui/routes/presenters/dialog_contracts.h"
#include "game/ui/routes/presenters/presenter_base.h"
#include "game/ui/routes/presenters/ui_manager.h"

namespace GameLayer::UserInterface {

namespace Framework = GameCore::UserInterfaceFramework;

using Framework::DataBinding::BindContext;
using Framework::DataBinding::BindContextPtr;
using Framework::DataBinding::CollectionMargeOption;
using Framework::DataBinding::IDataContext;
using Framework::DataBinding::RelationType;
using Framework::Managers::IMainUiManager;
using Framework::Managers::IUiManager;
using Framework::MessageBoxes::IMsgBoxManager;
using Framework::MessageBoxes::IPopupManager;
using Framework::MessageBoxes::PopupButton;
using Framework::Presenter::IModelContract;
using Framework::Presenter::PresenterBase;
using Framework::RouteManagement::Routes::IRoute;
using Framework::RouteManagement::Routes::RoutePtr;
using Framework::RouteManagement::Routes::RouteState;
using Framework::RouteManagement::Scenes::IUiSceneController;
using Framework::RouteManagement::Scenes::UiScenePtr;
using Framework::RouteManagement::Scenes::Nodes::INode;
using Framework::WaitLoader::IBlurBackLongController;
using Framework::WaitLoader::IBlurBackPopupController;
using Framework::WaitLoader::IBlurBackSimpleController;
using Framework::WaitLoader::IUiBackgroundManager;
using Framework::WaitLoader::IUiDoorManager;
using Framework::WaitLoader::IUiLoaderManager;

namespace BindModelExtensions = Framework::Presenter::BindModelExtensions;

}
