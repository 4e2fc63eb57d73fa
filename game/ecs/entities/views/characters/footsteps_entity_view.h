// The sound and the footprint of each step. The walking clips say when a foot lands.
#pragma once

#include <span>
#include <vector>

#include "game/ecs/entities/views/view_components.h"
#include "game/gameplay/combat/items/infos/item_info.h"
#include "game/presentation/audio/audio_config.h"
#include "platform/scene/node.h"

namespace GameCore::DecalSystem {
class IDecalManager;
}

namespace GameLayer::AudioSystem {
class IAudioPlayerProvider;
}

namespace GameLayer::GameEntities::Views::Components {

class IFootstepEntityView : public virtual GameCore::Entities::Views::IEntityViewComponent {
public:
    using FootstepData = GameCore::InventorySystem::Data::FootstepData;

    virtual void Initialize(AudioSystem::IAudioPlayerProvider& audioPlayerProvider,
                            GameCore::DecalSystem::IDecalManager& decalManager, std::span<const FootstepData> data,
                            bool isLocal) = 0;

    // Side 1 is the right foot, any other the left.
    virtual void WalkTurnStep(int side) = 0;
    virtual void WalkStep(int side) = 0;
    virtual void RunStep(int side) = 0;
};

class FootstepsEntityView : public Engine::Component, public IFootstepEntityView {
public:
    static constexpr const char* DecalViewKey = "footsteps";

    class FootstepBone {
    public:
        Engine::Transform& FootBone() const { return *_footBone; }
        const Engine::Transform* FootBoneIfAny() const { return _footBone.Get(); }
        // Where the toes point, in the bone's own space.
        Engine::Vector3 ForwardDir() const { return _ForwardDir; }

        STORED_FIELDS(_footBone, _ForwardDir)

    private:
        Engine::Ref<Engine::Transform> _footBone;
        Engine::Vector3 _ForwardDir = Engine::Axis::Forward;
    };

    void Initialize(AudioSystem::IAudioPlayerProvider& audioPlayerProvider,
                    GameCore::DecalSystem::IDecalManager& decalManager, std::span<const FootstepData> data,
                    bool isLocal) override;
    void WalkTurnStep(int side) override { Step(side); }
    void WalkStep(int side) override { Step(side); }
    void RunStep(int side) override { Step(side); }
    // A step reads where its foot is, for its sound and its print, whether the character is in sight or not.
    const FootstepBone& Right() const { return _right; }
    const FootstepBone& Left() const { return _left; }

    STORED_FIELDS(_minFootstepRate, _right, _left, _heightOffset, _color, _defaultAudioConfig3D, _localAudioConfig3D,
                  _defaultBufferSize, _localBufferSize)

private:
    using AudioConfig3D = GameCore::AudioSystem::Mixer::AudioConfig3D;

    void OnAwake() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnClipEvent(const std::string& call, int side);

    void Step(int side);
    const std::string& RandomStepSound() const;

    float _minFootstepRate = 0;  // least seconds between two steps
    FootstepBone _right;
    FootstepBone _left;
    float _heightOffset = 0;
    Engine::Color _color{0.15f, 0.15f, 0.15f, 0.67f};
    AudioConfig3D _defaultAudioConfig3D{230, 1, 25, Engine::AudioRolloffMode::Linear, 0.3f, 0, 0, 0, 1};
    AudioConfig3D _localAudioConfig3D{200, 1, 25, Engine::AudioRolloffMode::Linear, 0.1f, 0, 0, 0, 1};
    uint32_t _defaultBufferSize = 3;
    uint32_t _localBufferSize = 2;

    // The match's services, which a pooled view outlives: they are let go when it is returned.
    AudioSystem::IAudioPlayerProvider* _audioPlayerProvider = nullptr;
    GameCore::DecalSystem::IDecalManager* _decalManager = nullptr;
    uint32_t _decalViewId = 0;
    std::vector<FootstepData> _footStepQueue;  // by ascending weight; the weights add up to 1
    bool _isLocal = false;
    bool _isStepConfirmed = false;
    float _timerTime = 0;
};

}
