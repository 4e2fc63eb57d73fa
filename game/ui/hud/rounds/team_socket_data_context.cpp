/*
 * Keeps what one place displays in step with its holder. A player's place follows that player's
 * state controller through subscriptions, a bot's place is set once, and an empty place is reset.
 * Each of the three first drops the earlier subscriptions, so a former holder cannot change the
 * place any more.
 */
#include "game/ui/hud/rounds/team_socket_data_context.h"

#include "game/core/logging/debug_log.h"
#include "game/network/session/slot_manager.h"

namespace GameLayer::UserInterface::GameHud::TeamAssembly {

void TeamSocketDataContext::SetPlayer(StateController& state, const std::string& userName,
                                      const ColorSlotInfo& colorSlotInfo) {
    _disposable.Clear();
    // Takes over the present state, as the subscriptions below are there for later entries.
    SetStatus(state.IsInState(GameState::Initialized), state.IsInState(GameState::GameLoaded));
    _disposable.Add(
        state.WhenEntry(GameState::Initialized).Subscribe(this, [this] { _hasPlayerProperty.SetValue(true); }));
    // Sets the loaded flag alone and leaves the player flag as it was.
    _disposable.Add(
        state.WhenEntry(GameState::GameLoaded).Subscribe(this, [this] { _waitingProperty.SetValue(true); }));
    // Clears both flags, but the name and the colour stay until the place is set or reset.
    _disposable.Add(state.WhenEntry(GameState::OutOfGame).Subscribe(this, [this] { SetStatus(false, false); }));
    _nameProperty.SetValue(userName);
    _colorProperty.SetValue(colorSlotInfo.MainColor());
}

void TeamSocketDataContext::SetBot(const std::string& userName, const ColorSlotInfo& colorSlotInfo) {
    _disposable.Clear();
    // A bot has no state to follow, so it counts as present and loaded at once.
    SetStatus(true, true);
    _nameProperty.SetValue(userName);
    _colorProperty.SetValue(colorSlotInfo.MainColor());
}

void TeamSocketDataContext::Reset() {
    _disposable.Clear();
    SetStatus(false, false);
    _nameProperty.SetValue("");
    _colorProperty.SetValue(Engine::Color::Gray());
}

// The loaded flag goes to the property bound as WaitingStatus, where true therefore means loaded.
void TeamSocketDataContext::SetStatus(bool hasPlayer, bool hasLoaded) {
    _hasPlayerProperty.SetValue(hasPlayer);
    _waitingProperty.SetValue(hasLoaded);
}

void TeamSocketDataContext::Bind(BindContext& context) {
    // Ends the state subscriptions together with the binding context.
    context.WhenFinalize().Subscribe(this, [this] { _disposable.Dispose(); });
    context.Signal("SelectSlot", this, &TeamSocketDataContext::OnSlotSelected);
    context.TextData("PlayerName", _nameProperty);
    context.Bind("PlayerColor", _colorProperty, RelationType::OneWay);
    context.Bind("HasPlayer", _hasPlayerProperty, RelationType::TwoWay);
    context.Bind("WaitingStatus", _waitingProperty, RelationType::TwoWay);
}

void TeamSocketDataContext::OnSlotSelected() {
    using namespace GameCore::Logging;
    if (_sessionController.SlotManager().HasUser(_slotIdx)) return;
    DebugLog::Warning(LogCtg::Lobby, "Change place is not implemented on interface API");
}

}
