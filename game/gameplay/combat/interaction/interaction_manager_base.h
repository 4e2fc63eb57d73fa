// Asks the physics world questions, and answers in terms of match entities. Its buffers only grow, so queries allocate
// nothing once warm. Results are appended to the caller's lists.
#pragma once

#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

#include "game/core/config/config.h"
#include "game/gameplay/combat/interaction/interaction_physics_configuration.h"
#include "platform/base/prefetch.h"
#include "platform/ecs/entity_link.h"
#include "platform/physics/physics.h"

namespace GameCore::InteractionSystem {

// The entity is null for the environment.
template <class TEntity>
struct InteractionHit {
    static const InteractionHit Empty;

    InteractionHit() = default;
    explicit InteractionHit(Engine::RaycastHit hit, TEntity* entity = nullptr)
        : Hit(std::move(hit)), Entity(entity), IsEntity(entity != nullptr) {}
    bool operator==(const InteractionHit&) const = default;

    Engine::RaycastHit Hit;
    TEntity* Entity = nullptr;
    bool IsEntity = false;
    bool IsEmpty = false;
};

template <class TEntity>
const InteractionHit<TEntity> InteractionHit<TEntity>::Empty;

template <class TEntity>
struct InteractionCollide {
    static const InteractionCollide Empty;

    InteractionCollide() = default;
    explicit InteractionCollide(Engine::Ref<Engine::Collider> collider, TEntity* entity = nullptr)
        : Collider(std::move(collider)), Entity(entity), IsEntity(entity != nullptr) {}
    bool operator==(const InteractionCollide&) const = default;

    Engine::Ref<Engine::Collider> Collider;
    TEntity* Entity = nullptr;
    bool IsEntity = false;
    bool IsEmpty = false;
};

template <class TEntity>
const InteractionCollide<TEntity> InteractionCollide<TEntity>::Empty;

namespace Aiming {

// A target, which is locked once its holder has counted the fixation time down.
template <class TEntity>
struct TargetingData {
    static const TargetingData Null;

    TargetingData() = default;
    TargetingData(Ecs::Handle<TEntity> target, float aimFixationTime)
        : CurrentFixationTime(aimFixationTime), Target(std::move(target)), AimFixationTime(aimFixationTime) {}
    bool IsLocked() const { return CurrentFixationTime <= 0; }

    float CurrentFixationTime = 0;
    Ecs::Handle<TEntity> Target;
    float AimFixationTime = 0;
};

template <class TEntity>
const TargetingData<TEntity> TargetingData<TEntity>::Null;

}

// Lines of sight already cast, by their two ends, bit for bit, while nothing that queries see has changed since: a
// line asked again gets the answer it got, and so does the line back where the first said that it would answer alike.
// Characters that see one another ask both ways in the same step.
class SightMemo {
    static constexpr size_t Slots = 256, Probes = 8;

public:
    using Vector3 = Engine::Vector3;

    // The answer kept, or null with the slot where the line's answer is to be kept: the first in its run that holds
    // no line of these changes, or none when the run is full, which costs only a cast.
    struct Found {
        const bool* Visible = nullptr;
        size_t Room = Slots;
    };
    Found Find(Vector3 from, Vector3 to, uint32_t mask, uint64_t changes) const {
        for (size_t probe = 0, slot = SlotOf(from, to); probe < Probes; ++probe, slot = (slot + 1) % Slots) {
            const Line& line = _lines[slot];
            if (!line.Used || line.Changes != changes) return {nullptr, slot};
            if (line.Mask != mask) continue;
            if (Same(line.From, from) && Same(line.To, to)) return {&line.Visible};
            if (line.EitherWay && Same(line.From, to) && Same(line.To, from)) return {&line.Visible};
        }
        return {};
    }

    // Asks for all its slots at once: a line lies where the hash of its ends puts it, so that each lookup in a cold
    // memo would otherwise wait for a line of its own.
    void Prefetch() const { Engine::PrefetchBytes(_lines.data(), sizeof _lines); }

    // In the room that Find gave for the line, with nothing kept since.
    void Keep(size_t room, Vector3 from, Vector3 to, uint32_t mask, uint64_t changes, bool visible, bool eitherWay) {
        if (room < Slots) _lines[room] = {from, to, changes, mask, true, visible, eitherWay};
    }

private:
    struct Line {
        Vector3 From, To;
        uint64_t Changes = 0;
        uint32_t Mask = 0;
        bool Used = false;
        bool Visible = false;
        bool EitherWay = false;
    };

    static bool Same(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
    // The same for both ways.
    static size_t SlotOf(Vector3 from, Vector3 to) {
        const auto hash = [](Vector3 point) {
            uint32_t bits[3];
            std::memcpy(bits, &point, sizeof bits);
            uint32_t hash = 2166136261u;
            for (const uint32_t word : bits) hash = (hash ^ word) * 16777619u;
            return hash;
        };
        const uint32_t both = hash(from) + hash(to);
        return (both ^ (both >> 15)) % Slots;
    }

    std::array<Line, Slots> _lines{};
};

template <class TEntity>
class InteractionManagerBase {
public:
    using Vector3 = Engine::Vector3;

    // Anything thinner is cast as a ray.
    static constexpr double MinSphereCastRadius = 0.001;
    static constexpr size_t DefaultBufferSize = 8;

    explicit InteractionManagerBase(Configuration::Config<Configs::InteractionPhysicsConfiguration> configuration)
        : _configuration(std::move(configuration)) {}
    virtual ~InteractionManagerBase() = default;

    // The nearest hit box or obstacle.
    bool RayCast(Vector3 origin, Vector3 direction, float radius, float maxDistance,
                 InteractionHit<TEntity>& hitResult) const {
        Engine::RaycastHit hit;
        const bool found = radius < MinSphereCastRadius
                               ? Engine::Physics::Raycast(origin, direction, hit, maxDistance, ShotMask())
                               : Engine::Physics::SphereCast(origin, radius, direction, hit, maxDistance, ShotMask());
        hitResult = found ? ConvertRayHitToResult(hit) : InteractionHit<TEntity>::Empty;
        return found;
    }

    // All of them, nearest first.
    int RayCastAll(Vector3 origin, Vector3 direction, float radius, float maxDistance,
                   std::vector<InteractionHit<TEntity>>& hits) {
        const auto found = Gather(_hitCache, [&] {
            if (radius < MinSphereCastRadius)
                return Engine::Physics::RaycastAll(origin, direction, _hitCache, maxDistance, ShotMask());
            return Engine::Physics::SphereCastAll(origin, radius, direction, _hitCache, maxDistance, ShotMask());
        });
        for (const Engine::RaycastHit& hit : found) hits.push_back(ConvertRayHitToResult(hit));
        return static_cast<int>(found.size());
    }

    // Only the environment blocks sight.
    bool HasVisibility(Vector3 start, Vector3 end) const {
        std::optional<uint64_t> changes;
        return HasVisibility(start, end, changes);
    }

    // The interactable and the environment colliders within the sphere.
    int SphereQuery(Vector3 position, float radius, std::vector<InteractionCollide<TEntity>>& resultBuffer,
                    bool sortByDistance, bool checkVisibility) {
        const size_t first = resultBuffer.size();
        for (const auto& collider : Overlap(
                 position, radius, _configuration->InteractionMask() | _configuration->EnvironmentObstaclesMask())) {
            if (checkVisibility && !HasVisibility(position, collider->GetTransform().Position())) continue;
            resultBuffer.emplace_back(collider, EntityOf(*collider));
        }
        const auto distance = [&](const InteractionCollide<TEntity>& result) {
            return Engine::SqrLength(result.Collider->GetTransform().Position() - position);
        };
        if (sortByDistance) std::ranges::stable_sort(resultBuffer.begin() + first, resultBuffer.end(), {}, distance);
        return static_cast<int>(resultBuffer.size() - first);
    }

    // Writes the entities within the sphere to the front of the array, once for each collider, and gives their number.
    // Those that `wanted` turns down are left out before their visibility is checked.
    template <class Wanted = bool (*)(TEntity&)>
    int OverlapInteraction(
        Vector3 position, float overlapRadius, bool checkVisibility, std::vector<TEntity*>& array,
        Wanted wanted = [](TEntity&) { return true; }) {
        // Plain pointers: the colliders are read only here, within the frame.
        const auto colliders = Gather(_plainColliderCache, [&] {
            return Engine::Physics::OverlapSphere(position, overlapRadius, _plainColliderCache,
                                                  _configuration->InteractionMask());
        });
        if (array.size() < colliders.size()) array.resize(colliders.size());
        int count = 0;
        // Neither the filter nor a line cast changes what queries see.
        std::optional<uint64_t> changes;
        for (Engine::Collider* collider : colliders) {
            TEntity* entity = EntityOf(*collider);
            if (entity && wanted(*entity) &&
                (!checkVisibility || HasVisibility(position, GetVisionPoint(*entity), changes)))
                array[count++] = entity;
        }
        return count;
    }

    // Asks ahead, for all of them at once, for what OverlapInteraction reads of the colliders that it may meet, and
    // for the lines of sight kept, which every entity that it takes asks.
    void PrefetchInteractables() const {
        Engine::Physics::Prefetch(_configuration->InteractionMask());
        _sight.Prefetch();
    }

protected:
    // The point of an entity that has to be visible for it to count as seen.
    virtual Vector3 GetVisionPoint(TEntity& entity) const = 0;

private:
    // The count of changes is taken for the first line asked, and holds for those asked after it while nothing has
    // changed what queries see.
    bool HasVisibility(Vector3 start, Vector3 end, std::optional<uint64_t>& changes) const {
        const uint32_t mask = _configuration->EnvironmentObstaclesMask().bits;
        if (!changes) changes = Engine::Physics::Changes();
        const SightMemo::Found found = _sight.Find(start, end, mask, *changes);
        if (found.Visible) return *found.Visible;
        bool eitherWay = false;
        const bool visible = !Engine::Physics::Linecast(start, end, mask, eitherWay);
        _sight.Keep(found.Room, start, end, mask, *changes, visible, eitherWay);
        return visible;
    }

    static TEntity* EntityOf(const Engine::Collider& collider) {
        return Ecs::EntityLink::EntityOf<TEntity>(collider.BodyNode());
    }
    static InteractionHit<TEntity> ConvertRayHitToResult(const Engine::RaycastHit& hit) {
        return InteractionHit<TEntity>(hit, EntityOf(*hit.collider));
    }

    // A full buffer may have left results out, so it grows and the query runs again.
    template <class T, class Query>
    static std::span<const T> Gather(std::vector<T>& buffer, Query query) {
        size_t count = 0;
        while ((count = query()) == buffer.size()) buffer.resize(std::bit_ceil(count + 1));
        return {buffer.data(), count};
    }

    auto Overlap(Vector3 position, float radius, uint32_t mask) {
        return Gather(_colliderCache,
                      [&] { return Engine::Physics::OverlapSphere(position, radius, _colliderCache, mask); });
    }

    uint32_t ShotMask() const { return _configuration->HitBoxQueryMask() | _configuration->EnvironmentObstaclesMask(); }

    Configuration::Config<Configs::InteractionPhysicsConfiguration> _configuration;
    std::vector<Engine::Ref<Engine::Collider>> _colliderCache{DefaultBufferSize};
    std::vector<Engine::Collider*> _plainColliderCache{DefaultBufferSize};
    std::vector<Engine::RaycastHit> _hitCache{DefaultBufferSize};
    mutable SightMemo _sight;
};

}
