// One place on a waiting screen: who holds it, and whether they have loaded the map.
#pragma once

#include "game/network/core/color_slots.h"
#include "game/ui/hud/rounds/match_screen.h"

namespace GameLayer::UserInterface::GameHud::TeamAssembly {

class TeamSocketDataContext final : public Engine::Tracked, public IDataContext {
public:
    using StateController = GameCore::SessionModes::GameStates::Controller;
    using ColorSlotInfo = GameCore::Network::ColorSlotInfo;

    TeamSocketDataContext(int slotIdx, ISessionController& sessionController)
        : _slotIdx(slotIdx), _sessionController(sessionController) {}

    // Follows the player's state from now on.
    void SetPlayer(StateController& state, const std::string& userName, const ColorSlotInfo& colorSlotInfo);
    void SetBot(const std::string& userName, const ColorSlotInfo& colorSlotInfo);
    void Reset();

    void Bind(BindContext& context) override;

private:
    void SetStatus(bool hasPlayer, bool hasLoaded);
    void OnSlotSelected();

    int _slotIdx;
    ISessionController& _sessionController;
    Rx::ReactiveProperty<std::string> _nameProperty{"Empty"};
    Rx::ReactiveProperty<bool> _hasPlayerProperty{false};
    Rx::ReactiveProperty<bool> _waitingProperty{true};  // true once the player has loaded
    Rx::ReactiveProperty<Engine::Color> _colorProperty;
    Rx::CompositeDisposable _disposable;
};

}
