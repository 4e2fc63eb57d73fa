// Where the parts of a view are now: its body, head, muzzle, hands and feet.
#pragma once

#include <memory>
#include <vector>

#include "game/ecs/entities/views/i_bone_tracker.h"
#include "game/ecs/entities/views/view_components.h"
#include "platform/base/enum_names.h"
#include "platform/base/ordered_map.h"
#include "platform/scene/node.h"

namespace GameCore::Entities::Views::Components::TransformTrackers {

enum class TrackZoneType : int32_t { Body, Head, Muzzle, LeftHand, RightHand, LeftFoot, RightFoot };
ENUM_NAMES(TrackZoneType, Body, Head, Muzzle, LeftHand, RightHand, LeftFoot, RightFoot)

// Once its transform is gone, it answers the origin.
class TransformTracker final : public IBoneTracker {
public:
    static std::shared_ptr<TransformTracker> Create(const Engine::Ref<Engine::Transform>& transform);

    Engine::Vector3 Position() const override { return _transform ? _transform->Position() : Engine::Vector3(); }
    Engine::Quaternion Rotation() const override { return _transform ? _transform->Rotation() : Engine::Quaternion(); }

private:
    explicit TransformTracker(Engine::Ref<Engine::Transform> transform) : _transform(std::move(transform)) {}

    Engine::Ref<Engine::Transform> _transform;
};

class FixedSpaceTracker final : public IBoneTracker {
public:
    explicit FixedSpaceTracker(Engine::Vector3 position, Engine::Quaternion rotation = {})
        : _position(position), _rotation(rotation) {}
    explicit FixedSpaceTracker(Engine::Quaternion rotation) : _rotation(rotation) {}
    FixedSpaceTracker(Engine::Vector3 position, Engine::Vector3 forward, Engine::Vector3 up)
        : FixedSpaceTracker(position, Engine::LookRotation(forward, up)) {}

    Engine::Vector3 Position() const override { return _position; }
    Engine::Quaternion Rotation() const override { return _rotation; }

private:
    Engine::Vector3 _position;
    Engine::Quaternion _rotation;
};

class TrackedBoneData {
public:
    TrackedBoneData() = default;
    TrackedBoneData(TrackZoneType zone, Engine::Ref<Engine::Transform> target)
        : _zone(zone), _bone(std::move(target)) {}

    TrackZoneType Zone() const { return _zone; }
    const Engine::Ref<Engine::Transform>& Bone() const { return _bone; }

    STORED_FIELDS(_zone, _bone)

private:
    TrackZoneType _zone = TrackZoneType::Body;
    Engine::Ref<Engine::Transform> _bone;
};

// A view's trackers by zone. A zone may have several; zones keep the order of their first entry.
class EntityTrackedZone : public Engine::Component, public virtual IEntityViewComponent {
public:
    using Trackers = std::vector<std::shared_ptr<IBoneTracker>>;

    const std::vector<TrackZoneType>& AllZones() const { return _allZones; }
    // Zone by zone.
    const Trackers& AllTrackers() const { return _allTrackers; }
    // The transforms that AllTrackers follow, in the same order, for a reader that frames them all each frame.
    const std::vector<Engine::Ref<Engine::Transform>>& AllBones() const { return _allBones; }
    // The entries of the template, whatever their zones.
    int TrackedBonesCount() const { return _trackedBonesCount; }

    int Count() const { return static_cast<int>(_trackers.size()); }
    bool ContainsKey(TrackZoneType zone) const { return _trackers.Contains(zone); }
    // Null when the view has no such zone.
    const Trackers* Find(TrackZoneType zone) const { return _trackers.Find(zone); }
    bool TryGetValue(TrackZoneType zone, Trackers& trackers) const;
    const Trackers& operator[](TrackZoneType zone) const { return _trackers.At(zone); }
    std::vector<TrackZoneType> Keys() const;
    std::vector<Trackers> Values() const;
    auto begin() const { return _trackers.begin(); }
    auto end() const { return _trackers.end(); }

    void OnLoaded() override;
    STORED_FIELDS(_zones)

private:
    std::vector<TrackedBoneData> _zones;
    int _trackedBonesCount = 0;

    Engine::OrderedMap<TrackZoneType, Trackers> _trackers;
    std::vector<TrackZoneType> _allZones;
    Trackers _allTrackers;
    std::vector<Engine::Ref<Engine::Transform>> _allBones;
};

}
