// Plays a match with the mouse and the keys: turns to the nearest enemy, closes in, circles, and fires when it sees
// one. Where there is a capture point it goes there while it sees nobody, and fights from it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/network/core/user_id.h"
#include "platform/base/maths.h"
#include "platform/input/input_event.h"

class GameEntity;

namespace Testing {

class MatchServices;

class Fighter {
public:
    // A round is on, and the player has an avatar that may move.
    static bool CanFight();

    // Feeds the input of the next frame.
    void Act();
    void LetGo();

    float LongestBotIdleSeconds() const { return _longestIdle; }
    // How long each avatar lived that died during a round, in seconds since it appeared; the player's own apart.
    const std::vector<float>& Lives() const { return _lives; }
    const std::vector<float>& PlayerLives() const { return _playerLives; }

private:
    // Where somebody was last seen to have moved to, and when.
    struct Rest {
        float Update(Engine::Vector3 position);
        Engine::Vector3 Place{};
        float Since = 0;
    };

    // Inside this distance of a capture point's middle it counts as holding the point.
    static constexpr float HoldingRadius = 5;

    GameEntity* NearestPoint(MatchServices& match, const GameEntity& avatar);
    float TurnTo(const GameEntity& avatar, Engine::Vector3 place);
    bool StepsAside(const GameEntity& avatar);
    void Approach(const GameEntity& avatar, Engine::Vector3 point);
    void Engage(const GameEntity& avatar, const GameEntity& enemy, bool isVisible, const GameEntity* point);
    void WatchBots(const std::vector<GameEntity*>& characters, const std::vector<GameEntity*>& points);
    void WatchLives(const std::vector<GameEntity*>& characters, const GameCore::Network::UserId& player);
    void Hold(Engine::Key key, bool down);

    std::map<Engine::Key, bool> _held;
    Rest _own;
    float _sidestepUntil = 0;
    bool _goesLeft = false;
    struct WatchedBot {
        int Id;
        Rest Resting;
    };
    struct Born {
        GameCore::Network::UserId User;
        float At;
    };

    // By id, with the lists of the frame before.
    std::vector<WatchedBot> _bots, _spareBots;
    float _longestIdle = 0;
    // When the living avatar of each user appeared, by user.
    std::vector<Born> _bornAt, _spareBornAt;
    std::vector<float> _lives, _playerLives;
    // The frame's entities of each watched group, filled again each frame.
    std::vector<GameEntity*> _characters, _owned, _points;
};

}
