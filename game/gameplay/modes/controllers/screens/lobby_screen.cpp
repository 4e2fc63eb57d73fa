/*
 * Names the game searching presenter as the lobby controller's screen, apart from the controller's
 * other code, so a presenter type is all it hands out.
 */
#include "game/gameplay/modes/controllers/lobby_controller.h"
#include "game/ui/menu/search/game_searching_presenter.h"
#include "game/ui/routes/navigation/route.h"

namespace GameLayer::Network {

GameCore::UserInterfaceFramework::Presenter::PresenterType SimpleLobbyController::Screen() const {
    return GameCore::UserInterfaceFramework::Presenter::PresenterType::Of<
        UserInterface::Panels::GameSearchingPresenter>();
}

}
