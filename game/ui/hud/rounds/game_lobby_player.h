// One player of a lobby's list.
#pragma once

#include "game/network/core/color_slots.h"
#include "game/network/core/user_id.h"
#include "game/ui/screen.h"

namespace GameLayer::UserInterface::GameHud::TeamAssembly {

class GameLobbyPlayer final : public IDataContext {
public:
    // Only the main colour is taken from the slot's info, once, at construction.
    GameLobbyPlayer(GameCore::Network::UserId userId, std::string userName,
                    const GameCore::Network::ColorSlotInfo& color)
        : _userId(userId), _nameProperty(std::move(userName)), _colorProperty(color.MainColor()) {}

    // Shares its name with the type, which is why the type is written with its namespace
    // throughout this class.
    GameCore::Network::UserId UserId() const { return _userId; }

    void Bind(BindContext& context) override {
        context.TextData("PlayerName", _nameProperty);
        context.Bind("PlayerColor", _colorProperty);
    }

private:
    // Identifies the entry for code; it is not bound to the view.
    GameCore::Network::UserId _userId;
    Rx::ReactiveProperty<std::string> _nameProperty;
    Rx::ReactiveProperty<Engine::Color> _colorProperty;
};

}
