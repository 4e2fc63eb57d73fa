// Plays a match with the mouse and the keys: turns to the nearest enemy, closes in, circles, and fires when it sees
// one.
#pragma once

#include <map>

#include "platform/base/maths.h"
#include "platform/input/input_event.h"

class GameEntity;

namespace Testing {

class Fighter {
public:
    // A round is on, and the player has an avatar that may move.
    static bool CanFight();

    // Feeds the input of the next frame.
    void Act();
    void LetGo();

    float LongestBotIdleSeconds() const { return _longestIdle; }

private:
    // Where somebody was last seen to have moved to, and when.
    struct Rest {
        float Update(Engine::Vector3 position);
        Engine::Vector3 Place{};
        float Since = 0;
    };

    void Engage(const GameEntity& avatar, const GameEntity& enemy, bool isVisible);
    void WatchBots(const std::vector<GameEntity*>& characters, const std::vector<GameEntity*>& points);
    void Hold(Engine::Key key, bool down);

    std::map<Engine::Key, bool> _held;
    Rest _own;
    float _sidestepUntil = 0;
    bool _goesLeft = false;
    std::map<int, Rest> _bots;
    float _longestIdle = 0;
};

}
