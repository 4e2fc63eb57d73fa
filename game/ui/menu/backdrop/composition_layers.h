// The two ways to bring a point of a container into the picture: the camera goes to it, or it comes to the camera.
#pragma once

#include "game/presentation/camera/camera_interfaces.h"
#include "game/ui/routes/composition/composition_layer_base.h"

namespace GameLayer::UserInterface::SceneComposition {

namespace Contracts = GameCore::UserInterfaceFramework::SceneComposition::Interfaces;
namespace Data = GameCore::UserInterfaceFramework::SceneComposition::Data;

using Contracts::ContainerPool;
using GameCore::Cameras::Interfaces::IGameCamera;
using GameCore::UserInterfaceFramework::SceneComposition::SubLayerPreset;

enum class CameraViewReferenceType : std::uint8_t { TargetToCamera, CameraToTarget };
ENUM_NAMES(CameraViewReferenceType, TargetToCamera, CameraToTarget)

// What both kinds share: the rented container, the look-up of presets and points, and the arithmetic of framing.
class FramingLayer : public Contracts::CompositionLayerBase {
public:
    FramingLayer(IGameCamera& camera, const Data::Config::CompositionData& layerData, SubLayerPreset layerPreset,
                 Contracts::ICompositionContainerPreloader& preloader);
    ~FramingLayer() override { _layerMoveSequence.Kill(); }

    bool BreakTransition(bool complete) final;

protected:
    struct Framing {
        Engine::Quaternion Rotation;  // of the line of sight, in the world
        Engine::Vector3 Point;        // in the camera's space
    };

    // Rents a container unless one is held. Null when it has no such preset.
    const Data::ObjectPreset* SelectPreset(ContainerPool& pool, const std::string& presetKey);
    static const Data::ObjectData* SelectPoint(const Data::ObjectPreset& preset, const std::string& key);
    Framing Frame(const Data::ObjectData& point, Engine::Vector3 viewportPosition,
                  Engine::Vector3 viewportRotation) const;
    void OnTweenComplete();

    Engine::Ref<Data::CompositionContainer> _container;
    IGameCamera& _camera;
    float _fovAngle;
    Engine::Ref<Engine::Transform> _observerTransform;
    float _currentDuration;
    Tweens::Ease _currentEase;
    Tweens::Sequence _layerMoveSequence;
};

class CompositionBackgroundLayer final : public FramingLayer {
public:
    using FramingLayer::FramingLayer;

private:
    void ReplacePreset(ContainerPool& pool, const std::string& presetKey, const std::string& subPresetKey,
                       bool isTween) override;
    void ReturnPreset(ContainerPool& pool, bool isTween) override;

    void ToSubPreset(const Data::ObjectPreset& preset, const std::string& subPreset, bool isTween);
    void SelectCurrentObject(const Data::ObjectData& objectData, Engine::Vector3 viewportPositionOffset,
                             Engine::Vector3 viewportRotationOffset, bool isTween);
    void Arrange(const Data::ObjectComponent& component);
};

// Its container hangs on the camera.
class CompositionForegroundLayer final : public FramingLayer {
public:
    using FramingLayer::FramingLayer;

private:
    void ReplacePreset(ContainerPool& pool, const std::string& presetKey, const std::string& subPresetKey,
                       bool isTween) override;
    void ReturnPreset(ContainerPool& pool, bool isTween) override;

    void ToPoint(const Data::ObjectPreset& preset, const std::string& key, bool isTween);
    void SelectCurrentObject(const Data::ObjectData& objectData, Engine::Transform& parentTransform,
                             Engine::Vector3 viewportPositionOffset, Engine::Vector3 viewportRotationOffset,
                             bool isTween);
    void GlidexMove(Engine::Transform& movementTransform, Engine::Vector3 position, Engine::Quaternion rotation,
                    float duration, Tweens::Ease easeType, Engine::Callback<> complete);
    void DoSimpleMove(Engine::Transform& movementTransform, Engine::Vector3 position, Engine::Quaternion rotation);
};

}
