#include "tests/support/game/player/fighter.h"

#include "game/ecs/systems/system_helpers.h"
#include "game/gameplay/modes/sessions/i_game_manager.h"
#include "game/network/session/session_controller.h"
#include "platform/base/clock.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/screen.h"
#include "tests/support/game/player/match_services.h"

namespace Testing {

using Engine::Key;
using Engine::Vector3;
using GameCore::Network::Sessions::Interfaces::ISessionController;

namespace {

GameEntity* OwnAvatar(const std::vector<GameEntity*>& living, const GameCore::Network::UserId& player) {
    for (GameEntity* character : living) {
        if (character->owner().Id == player) return character;
    }
    return nullptr;
}

GameEntity* OwnAvatar(MatchServices& match) {
    std::vector<GameEntity*> living;
    return OwnAvatar(match.Entities(MatchServices::Watched::Living, living), match.Session().LocalPlayerId());
}

// `walls` is the mask of the environment's layer.
bool Sees(const GameEntity& avatar, const GameEntity& enemy, uint32_t walls) {
    const Vector3 chest(0, 1.3f, 0);
    return !Engine::Physics::Linecast(avatar.position().Value + chest, enemy.position().Value + chest, walls);
}

}

bool Fighter::CanFight() {
    MatchServices* match = MatchServices::RunningRound();
    return match && OwnAvatar(*match);
}

void Fighter::Act() {
    MatchServices* match = MatchServices::RunningRound();
    if (!match) {
        _bots.clear();
        _bornAt.clear();
        return LetGo();
    }
    const std::vector<GameEntity*>& characters = match->Entities(MatchServices::Watched::Living, _characters);
    const ISessionController& session = match->Session();
    const GameCore::Network::UserId player = session.LocalPlayerId();
    WatchLives(characters, player);
    WatchBots(characters, match->Entities(MatchServices::Watched::Owned, _owned));

    const GameEntity* avatar = OwnAvatar(characters, player);
    if (!avatar) return LetGo();
    const GameEntity* point = NearestPoint(*match, *avatar);

    // One in sight comes before any that is not.
    const uint32_t walls = match->Walls();
    const GameEntity* enemy = nullptr;
    std::pair<bool, float> best{true, Engine::Infinity};
    for (const GameEntity* other : characters) {
        if (other == avatar || session.InOneTeam(avatar->owner().Id, other->owner().Id)) continue;
        const std::pair rank{!Sees(*avatar, *other, walls),
                             glm::distance(avatar->position().Value, other->position().Value)};
        if (rank >= best) continue;
        best = rank;
        enemy = other;
    }
    const bool isVisible = enemy && !best.first;
    if (point && !isVisible) return Approach(*avatar, point->position().Value);
    enemy ? Engage(*avatar, *enemy, isVisible, point) : LetGo();
}

GameEntity* Fighter::NearestPoint(MatchServices& match, const GameEntity& avatar) {
    GameEntity* nearest = nullptr;
    for (GameEntity* point : match.Entities(MatchServices::Watched::CapturePoints, _points)) {
        const auto distance = [&](const GameEntity* to) {
            return glm::distance(to->position().Value, avatar.position().Value);
        };
        if (!nearest || distance(point) < distance(nearest)) nearest = point;
    }
    return nearest;
}

float Fighter::TurnTo(const GameEntity& avatar, Vector3 place) {
    constexpr float PixelsPerDegree = 2, FastestTurn = 60;
    const Vector3 look = Entities::EntitySystems::LookDirection(avatar);
    const Vector3 toPlace = place - avatar.position().Value;
    const float angle =
        glm::degrees(std::atan2(look.z * toPlace.x - look.x * toPlace.z, look.x * toPlace.x + look.z * toPlace.z));
    const float turn = std::clamp(angle * PixelsPerDegree, -FastestTurn, FastestTurn);
    Engine::Input::Feed(Engine::MouseMoveEvent{glm::vec2(Engine::Screen::Size()) * 0.5f, {turn, 0}});
    return angle;
}

// What it runs into, it walks along. Whether it is stepping aside now.
bool Fighter::StepsAside(const GameEntity& avatar) {
    const float now = Engine::Time::Now();
    if (_own.Update(avatar.position().Value) > 0.7f) {
        _goesLeft = !_goesLeft;
        _sidestepUntil = now + 2;
        _own.Since = now;
    }
    return now < _sidestepUntil;
}

void Fighter::Approach(const GameEntity& avatar, Vector3 point) {
    TurnTo(avatar, point);
    const bool arrived = glm::distance(avatar.position().Value, point) < HoldingRadius / 2;
    const bool sidesteps = !arrived && StepsAside(avatar);
    Hold(Key::W, !arrived && !sidesteps);
    Hold(Key::A, sidesteps && _goesLeft);
    Hold(Key::D, sidesteps && !_goesLeft);
    Hold(Key::MouseLeft, false);
}

void Fighter::Engage(const GameEntity& avatar, const GameEntity& enemy, bool isVisible, const GameEntity* point) {
    constexpr float FightingRange = 9, FiringRange = 24, FiringAngle = 8;
    const float angle = TurnTo(avatar, enemy.position().Value);
    const Vector3 toEnemy = enemy.position().Value - avatar.position().Value;

    // On a point it holds its ground.
    const bool holds = point && glm::distance(avatar.position().Value, point->position().Value) < HoldingRadius;
    const bool isClose = isVisible && glm::length(toEnemy) < FightingRange;
    const bool sidesteps = StepsAside(avatar) || isClose || holds;
    Hold(Key::W, !sidesteps);
    Hold(Key::A, sidesteps && _goesLeft);
    Hold(Key::D, sidesteps && !_goesLeft);
    Hold(Key::MouseLeft, isVisible && std::abs(angle) < FiringAngle && glm::length(toEnemy) < FiringRange);
}

void Fighter::LetGo() {
    for (const Key key : {Key::W, Key::A, Key::D, Key::MouseLeft}) Hold(key, false);
}

// The lists of the frame before are kept to be filled again, so that watching allocates nothing.
void Fighter::WatchBots(const std::vector<GameEntity*>& characters, const std::vector<GameEntity*>& points) {
    constexpr float PointRadius = 8;
    std::vector<WatchedBot>& bots = _spareBots;
    bots.clear();
    for (const GameEntity* character : characters) {
        if (character->owner().Id.Tag != GameCore::Network::UserTag::Bot) continue;
        const int id = character->owner().Id.Id;
        const Vector3 position = character->position().Value;
        const auto isNear = [&](const GameEntity* point) {
            return glm::distance(point->position().Value, position) < PointRadius;
        };
        const auto known = std::ranges::lower_bound(_bots, id, {}, &WatchedBot::Id);
        const bool startsAnew = known == _bots.end() || known->Id != id || std::ranges::any_of(points, isNear);
        auto place = std::ranges::lower_bound(bots, id, {}, &WatchedBot::Id);
        if (place == bots.end() || place->Id != id) place = bots.insert(place, {id, {}});
        Rest& rest = place->Resting = startsAnew ? Rest{position, Engine::Time::Now()} : known->Resting;
        _longestIdle = std::max(_longestIdle, rest.Update(position));
    }
    std::swap(_bots, _spareBots);
}

// A user whose avatar was living and is not any more has died; the round's end is not counted, as Act forgets then.
void Fighter::WatchLives(const std::vector<GameEntity*>& characters, const GameCore::Network::UserId& player) {
    const float now = Engine::Time::Now();
    std::vector<Born>& bornAt = _spareBornAt;
    bornAt.clear();
    for (const GameEntity* character : characters) {
        const GameCore::Network::UserId user = character->owner().Id;
        auto place = std::ranges::lower_bound(bornAt, user, {}, &Born::User);
        if (place != bornAt.end() && place->User == user) continue;
        const auto known = std::ranges::lower_bound(_bornAt, user, {}, &Born::User);
        bornAt.insert(place, {user, known == _bornAt.end() || known->User != user ? now : known->At});
    }
    for (const auto& [user, born] : _bornAt) {
        const auto present = std::ranges::lower_bound(bornAt, user, {}, &Born::User);
        if (present != bornAt.end() && present->User == user) continue;
        (user == player ? _playerLives : _lives).push_back(now - born);
    }
    std::swap(_bornAt, _spareBornAt);
}

void Fighter::Hold(Key key, bool down) {
    if (std::exchange(_held[key], down) != down) Engine::Input::Feed(Engine::KeyEvent{key, down});
}

float Fighter::Rest::Update(Vector3 position) {
    if (glm::distance(position, Place) > 1) *this = {position, Engine::Time::Now()};
    return Engine::Time::Now() - Since;
}

}
