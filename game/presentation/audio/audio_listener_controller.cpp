/*
 * Keeps one listener node and moves it under the current owner's transform. Construction makes a
 * root that is kept across scenes and creates the listener there through Return. SetOwner later
 * reparents it, first taking over a listener found under the new owner.
 */
#include "game/presentation/audio/audio_listener_controller.h"

#include "platform/audio/audio_source.h"
#include "platform/scene/scene.h"

namespace GameCore::AudioSystem {

AudioListenerController::AudioListenerController() : _rootT(Engine::Node::Create(RootName)->GetTransform()) {
    Engine::KeepAcrossScenes(_rootT->GetNode());
    Return(true);
}

AudioListenerController::~AudioListenerController() {
    // The listener may hang under another owner, so it is destroyed by itself and not left to the
    // root.
    if (_componentT) Engine::Destroy(_componentT->GetNode());
    if (_rootT) Engine::Destroy(_rootT->GetNode());
}

void AudioListenerController::SetOwner(const Engine::Ref<Engine::Transform>& target, bool reset) {
    if (!_componentT || !_componentT->GetNode().IsDescendantOf(target->GetNode())) {
        AdoptListenerOf(target->GetNode());
        if (!_componentT)
            _componentT = Engine::Node::Create(ComponentName)->AddComponent<Engine::AudioListener>()->GetTransform();
        _componentT->SetParent(target);
    }
    if (!reset) return;
    _componentT->SetLocalPosition({});
    _componentT->SetLocalRotation({});
    _componentT->SetLocalScale({1, 1, 1});
}

void AudioListenerController::AdoptListenerOf(const Engine::Node& parent) {
    // Only direct children are searched, and the first with a listener replaces the current one.
    for (const Engine::Node* child : parent.Children()) {
        if (!child->GetComponent<Engine::AudioListener>()) continue;
        if (_componentT) Engine::Destroy(_componentT->GetNode());
        _componentT = child->GetTransform();
        return;
    }
}

}
