/*
 * Turns stored pairs of zone and transform into trackers once loading is done, then answers
 * lookups by zone. OnLoaded alone fills the table and the flat lists, so the lookups find nothing
 * before it has run. Trackers read their transform when asked, so the lists need no update as it
 * moves.
 */
#include "game/ecs/entities/views/transform_trackers.h"

#include "platform/assets/registry.h"

namespace GameCore::Entities::Views::Components::TransformTrackers {

REGISTER_TYPE(EntityTrackedZone)

std::shared_ptr<TransformTracker> TransformTracker::Create(const Engine::Ref<Engine::Transform>& transform) {
    if (!transform) throw Engine::ArgumentNullError("A tracker needs a transform", "transform");
    // make_shared could not reach the private constructor.
    return std::shared_ptr<TransformTracker>(new TransformTracker(transform));
}

bool EntityTrackedZone::TryGetValue(TrackZoneType zone, Trackers& trackers) const {
    const Trackers* found = Find(zone);
    // A miss empties whatever the caller passed in.
    trackers = found ? *found : Trackers();
    return found != nullptr;
}

std::vector<TrackZoneType> EntityTrackedZone::Keys() const {
    std::vector<TrackZoneType> keys;
    for (const auto& [zone, trackers] : _trackers) keys.push_back(zone);
    return keys;
}

std::vector<EntityTrackedZone::Trackers> EntityTrackedZone::Values() const {
    std::vector<Trackers> values;
    for (const auto& [zone, trackers] : _trackers) values.push_back(trackers);
    return values;
}

void EntityTrackedZone::OnLoaded() {
    _trackedBonesCount = static_cast<int>(_zones.size());
    _trackers.clear();
    _allZones.clear();
    _allTrackers.clear();
    _allBones.clear();
    // Entries Head a, Body b, Head c give zones Head, Body, trackers a, c, b and a bone count of
    // 3. An entry without a transform makes Create throw.
    for (const TrackedBoneData& entry : _zones)
        _trackers[entry.Zone()].push_back(TransformTracker::Create(entry.Bone()));
    // Zone by zone, each zone's in the order of its entries, as its trackers lie.
    for (const auto& [zone, trackers] : _trackers)
        for (const TrackedBoneData& entry : _zones)
            if (entry.Zone() == zone) _allBones.push_back(entry.Bone());
    for (const auto& [zone, trackers] : _trackers) {
        _allZones.push_back(zone);
        _allTrackers.insert(_allTrackers.end(), trackers.begin(), trackers.end());
    }
}

}
