// Watches the matches that a scripted player fights, from outside: how each round ended, which side scored, and how
// often both teams stood in a capture point at once. It reads the game's state and changes nothing.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/network/core/user_id.h"
#include "platform/base/json/value.h"
#include "tests/support/game/player/scripted_player.h"

class GameEntity;

namespace Testing {

struct MatchBalance {
    Json::Value ToJson() const;
    // The participants with kills count as sides: each team in the team modes; the player and the bots in deathmatch.
    int SidesWithKills() const;

    bool IsTeamMode = false;
    // A round ends by its time, or earlier by its objective (a capture).
    int RoundsByTime = 0, RoundsByObjective = 0;
    std::map<int, int> TeamKills;
    int PlayerKills = 0, BotKills = 0;

    struct PointWatch {
        int Contests = 0;
        // Of them, those that began while no player stood in the point: bots of both teams met there.
        int BotContests = 0;
        double ContestedSeconds = 0;
    };
    // By the point's scene object id.
    std::map<int, PointWatch> Points;
};

class MatchWatch : public Engine::Tracked {
public:
    explicit MatchWatch(ScriptedPlayer& player);

    // What was seen since the last call, with the report's kills sorted by side. The next match starts afresh.
    MatchBalance Take(const MatchReport& report);

private:
    struct Participant {
        int Team = -1;
        bool IsBot = false;
    };

    void OnStepped();

    MatchBalance _balance;
    // By user, not by the user's text, which is made only once the match is over.
    std::map<GameCore::Network::UserId, Participant> _participants;
    std::map<int, bool> _contested;
    bool _wasFinalizing = false;
    float _lastStep = 0;
    // Filled again each step.
    std::vector<GameEntity*> _entities;
    std::vector<Engine::Vector3> _players;
};

}
