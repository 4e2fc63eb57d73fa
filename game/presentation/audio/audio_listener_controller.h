// Owns the game's one audio listener, and moves it between a permanent root and whoever should hear.
#pragma once

#include "platform/scene/node.h"

namespace GameCore::AudioSystem {

// `reset` puts the listener exactly at its new parent; otherwise it keeps its place in the world.
class IAudioListenerProvider {
public:
    virtual ~IAudioListenerProvider() = default;

    virtual void SetOwner(const Engine::Ref<Engine::Transform>& target, bool reset) = 0;
    virtual void Return(bool reset) = 0;
};

class AudioListenerController : public IAudioListenerProvider {
public:
    static constexpr const char* RootName = "AudioListenerRoot";
    static constexpr const char* ComponentName = "AudioListenerComponent";

    AudioListenerController();
    AudioListenerController(const AudioListenerController&) = delete;
    ~AudioListenerController() override;

    // A target that has a listener among its children keeps that one, and ours goes.
    void SetOwner(const Engine::Ref<Engine::Transform>& target, bool reset) override;
    void Return(bool reset) override { SetOwner(_rootT, reset); }

private:
    void AdoptListenerOf(const Engine::Node& parent);

    Engine::Ref<Engine::Transform> _rootT;
    Engine::Ref<Engine::Transform> _componentT;
};

}
