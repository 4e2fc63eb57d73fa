// Bullets, hits and damage, as the combat systems drive them and as others hear of them.
#pragma once

#include "platform/base/event.h"
#include "platform/base/format.h"

namespace Engine {
struct RaycastHit;
}

namespace GameCore::DamageManagement {

struct HitData {
    explicit HitData(const Engine::RaycastHit& hit);
    std::string ToString() const {
        return Engine::Format("{0}: {1}, {2}: {3}, {4}: {5}", "Point", Point, "Normal", Normal, "Distance", Distance);
    }

    Engine::Vector3 Point;
    Engine::Vector3 Normal;
    float Distance;
};

struct ApplyDamageInfo {
    std::string ToString() const {
        return Engine::Format("{0}: {1}, {2}: {3}", "HealthDamage", HealthDamage, "ShieldDamage", ShieldDamage);
    }

    float HealthDamage = 0;
    float ShieldDamage = 0;
};

namespace Delegates {

// (avatar, projectile, damaged, hit, damage, naiveDamageInfo)
template <class TEntity>
using HandleLocalDamage = Engine::Event<TEntity&, TEntity&, TEntity&, const HitData&, float, const ApplyDamageInfo&>;

// (source, target, applyDamage)
template <class TEntity>
using HandlePlayerDamage = Engine::Event<TEntity&, TEntity&, const ApplyDamageInfo&>;

}

template <class TEntity>
class IDamageEventsProvider {
public:
    virtual ~IDamageEventsProvider() = default;

    // Damage was applied. Not raised for a hit that arrived after a later one.
    Delegates::HandlePlayerDamage<TEntity> HandledDamage;
    // This client saw anybody's bullet hit an enemy; the split between shields and health is a prediction.
    Delegates::HandleLocalDamage<TEntity> HandledNaiveDamage;
};

template <class TEntity>
class IDamageManager {
public:
    virtual ~IDamageManager() = default;

    // Sweeps one step of a bullet that has flown `bulletDistance`. True when something stops it, `hitDistance` along
    // the ray; otherwise `hitDistance` is the whole step.
    virtual bool HitScan(TEntity& bulletEntity, float gameTime, float bulletDistance, const Engine::Ray& ray,
                         float distance, float& hitDistance) = 0;

    // Makes the bullets of one shot. Their spread follows from `syncTime` and the shooter, so all clients make the
    // same.
    virtual void CreateBullet(float syncTime, float startTime, TEntity& weapon, Engine::Vector3 sourcePosition,
                              Engine::Vector3 direction) = 0;

    // Applies the hits that have arrived.
    virtual void Service(float gameTime) = 0;

    // Whether a hit that this client sent has yet to come back.
    virtual bool HasUnhandledDamageRecords() const = 0;
};

}
