// What is authored of a backdrop: the container with the points that the camera can frame, and the configuration that
// names the containers.
#pragma once

#include <string>
#include <vector>

#include "game/core/config/game_config_base.h"
#include "game/settings/data/component_reference_base.h"
#include "platform/base/ordered_map.h"
#include "platform/scene/node.h"
#include "platform/tween/tween.h"

namespace GameCore::UserInterfaceFramework::SceneComposition {

namespace Data {

// The goal of a part's move, with its time and ease. It holds no starting position or scale.
class ComponentTweenData {
public:
    STORED_FIELDS(_destinationPosition, _destinationScale, _tweenEaseType, _duration, _postActive)

    // In world space.
    Engine::Vector3 DestinationPosition() const { return _destinationPosition; }
    Engine::Vector3 DestinationScale() const { return _destinationScale; }
    Tweens::Ease TweenEaseType() const { return _tweenEaseType; }
    float Duration() const { return _duration; }
    bool PostActive() const { return _postActive; }

private:
    Engine::Vector3 _destinationPosition{};
    // One on each axis, so a part without an authored scale is not shrunk to nothing.
    Engine::Vector3 _destinationScale{1, 1, 1};
    // Unset is not a curve, so a reader can tell that no ease was chosen.
    Tweens::Ease _tweenEaseType = Tweens::Ease::Unset;
    float _duration = 0;
    bool _postActive = false;
};

// A part of the set that is shown, hidden or moved when a point gets the focus.
class ObjectComponent {
public:
    STORED_FIELDS(_transform, _isActive, _isTween, _componentTweenData)

    Engine::Transform& ObjTransform() const { return *_transform; }
    bool IsActive() const { return _isActive; }
    bool IsTween() const { return _isTween; }
    // Returned whatever IsTween says, so test that flag first: data left at its defaults has a
    // zero position and a zero duration.
    const ComponentTweenData& TweenData() const { return _componentTweenData; }

private:
    // Refers to a transform of the scene and does not own it. It must be assigned, because
    // ObjTransform dereferences it.
    Engine::Ref<Engine::Transform> _transform;
    bool _isActive = false;
    bool _isTween = false;
    ComponentTweenData _componentTweenData;
};

// How the camera looks at one point: from which direction, and how near.
class CompositionCameraData {
public:
    STORED_FIELDS(_viewDirectionCam, _cameraDistCoef)

    Engine::Vector3 ViewDirectionCam() const { return Engine::Normalized(_viewDirectionCam); }
    // Divides the camera's distance.
    float CameraDistCoef() const { return _cameraDistCoef; }

private:
    // Any length will do, as the getter normalises it: (0, 0, 5) and (0, 0, 1) mean the same. It
    // must not be the zero vector, which has no direction.
    Engine::Vector3 _viewDirectionCam{0, 0, 1};
    // As a divisor, 2 halves the distance and 0.5 doubles it; 1 leaves it alone, and 0 is not a
    // valid value.
    float _cameraDistCoef = 1;
};

// A point that the camera can frame.
class ObjectData {
public:
    STORED_FIELDS(_key, _transform, _radius, _cameraData, _components)

    const std::string& Key() const { return _key; }
    // The point must have its transform assigned, as the reference is dereferenced here.
    Engine::Transform& Transform() const { return *_transform; }
    float Radius() const { return _radius; }
    const CompositionCameraData& CameraData() const { return _cameraData; }
    const std::vector<ObjectComponent>& Components() const { return _components; }

private:
    std::string _key;
    Engine::Ref<Engine::Transform> _transform;
    float _radius = 0;
    CompositionCameraData _cameraData;
    // These belong to the point, so two points of one preset can show or move different parts of
    // the set.
    std::vector<ObjectComponent> _components;
};

// A group of points that share one placement in the picture. A SubLayerPreset names the group by
// its PresetKey and the point in it by its SubPresetKey. Both levels are plain lists, which do not
// keep keys unique, so the author has to.
class ObjectPreset {
public:
    STORED_FIELDS(_key, _viewportPosition, _viewportRotation, _spaceObjects)

    const std::string& Key() const { return _key; }
    // Where in the picture a point is put; z adds that share to the distance.
    Engine::Vector3 ViewportPosition() const { return _viewportPosition; }
    Engine::Vector3 ViewportRotation() const { return _viewportRotation; }
    const std::vector<ObjectData>& SpaceObjects() const { return _spaceObjects; }

private:
    std::string _key;
    // With z at 0.5, a distance of 10 becomes 15; the default of 0 adds nothing.
    Engine::Vector3 _viewportPosition{};
    Engine::Vector3 _viewportRotation{};
    std::vector<ObjectData> _spaceObjects;
};

// Being a component, it sits on a node of the set, and its points can refer to transforms there.
// It is also the type that the layers' pools hand out.
class CompositionContainer final : public Engine::Component {
public:
    STORED_FIELDS(_presets)

    const std::vector<ObjectPreset>& Presets() const { return _presets; }

private:
    std::vector<ObjectPreset> _presets;
};

}

namespace Interfaces {
using CompositionAssetReference = ResourcesSystem::ComponentReferenceBase<Data::CompositionContainer>;
}

namespace Data::Config {

// One entry of the configuration. It names its container by reference, and its duration and ease
// are separate from those that ComponentTweenData gives a single part.
class CompositionData {
public:
    STORED_FIELDS(_asset, _tweenDuration, _tweenEaseType)

    const Interfaces::CompositionAssetReference& Asset() const { return _asset; }
    float TweenDuration() const { return _tweenDuration; }
    Tweens::Ease TweenEaseType() const { return _tweenEaseType; }

private:
    Interfaces::CompositionAssetReference _asset;
    float _tweenDuration = 0;
    Tweens::Ease _tweenEaseType = Tweens::Ease::Unset;
};

// The pool limits stand beside the map, not in its entries, so one pair of values serves all
// compositions.
class CompositionsData {
public:
    STORED_FIELDS(_poolLifeTime, _maxDefaultPoolCount, _compositions)

    // After this many idle seconds, a pool keeps only MaxDefaultPoolCount containers.
    float PoolLifeTime() const { return _poolLifeTime; }
    int MaxDefaultPoolCount() const { return _maxDefaultPoolCount; }
    // The key is what a SubLayerPreset carries as its AssetKey.
    const Engine::OrderedMap<std::string, CompositionData>& Compositions() const { return _compositions; }

private:
    float _poolLifeTime = 0;
    // Left at 0, a pool keeps no containers once its idle time is over.
    int _maxDefaultPoolCount = 0;
    Engine::OrderedMap<std::string, CompositionData> _compositions;
};

class CompositionConfig final : public Configuration::GameConfigBase {
public:
    STORED_FIELDS(_compositionsData)

    const Config::CompositionsData& CompositionsData() const { return _compositionsData; }

private:
    Config::CompositionsData _compositionsData;
};

}
}
