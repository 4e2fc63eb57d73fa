// An objective that is moved by calls rather than by presence time. An entity's CapturePointObjective can hold one; the
// capture point mode itself uses CapturePointManager.
#pragma once

#include <optional>
#include <vector>

#include "game/network/core/user_id.h"
#include "platform/base/ordered_map.h"
#include "platform/ecs/handle.h"

class GameEntity;

namespace GameCore::GameObjectivesSystem::CapturePoint {

template <class TEntity>
class CapturePointObjectiveBase {
public:
    explicit CapturePointObjectiveBase(TEntity& objectiveEntity) : _objectiveEntity(&objectiveEntity) {}
    virtual ~CapturePointObjectiveBase() = default;

    TEntity& ObjectiveEntity() const { return *_objectiveEntity; }
    // A team stays known after its last member has gone.
    const Engine::OrderedMap<uint16_t, std::vector<Network::UserId>>& Teams() const { return _teams; }

    virtual uint16_t Id() const = 0;
    virtual float MaxValueForCapture() const = 0;
    virtual void UpdateValue(float amount) = 0;

    void AddMember(uint16_t teamId, Network::UserId userId) {
        _teams[teamId].push_back(userId);
        OnAddMember(teamId, userId);
    }

    void RemoveMember(uint16_t teamId, Network::UserId userId) {
        if (auto* members = _teams.Find(teamId)) std::erase(*members, userId);
        OnRemoveMember(teamId, userId);
    }

protected:
    virtual void OnAddMember(uint16_t teamId, Network::UserId userId) = 0;
    virtual void OnRemoveMember(uint16_t teamId, Network::UserId userId) = 0;

private:
    Ecs::Handle<TEntity> _objectiveEntity;
    Engine::OrderedMap<uint16_t, std::vector<Network::UserId>> _teams;
};

}

namespace GameLayer::GameObjectiveSystem {

// A new owner first has to wear the previous one's value down. The value changes in place, telling nobody.
class GameCapturePointObjective final
    : public GameCore::GameObjectivesSystem::CapturePoint::CapturePointObjectiveBase<GameEntity> {
public:
    explicit GameCapturePointObjective(GameEntity& objectiveEntity);

    uint16_t Id() const override;
    float MaxValueForCapture() const override;
    void UpdateValue(float amount) override;

private:
    void OnAddMember(uint16_t teamId, GameCore::Network::UserId userId) override;
    void OnRemoveMember(uint16_t teamId, GameCore::Network::UserId userId) override;

    std::optional<uint16_t> _currentOwner;
    std::optional<uint16_t> _previousOwner;
};

}
