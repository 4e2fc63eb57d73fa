/*
 * Moves pooled nodes between the idle root and the place where renters use them, and names,
 * shelves or destroys them. Nodes are switched off before they go to the root and switched on only
 * after they have left it.
 */
#include "game/core/pooling/component_pool.h"

#include "game/core/graphics/game_object_utility.h"
#include "platform/scene/scene.h"

namespace Utility::Pooling {

void DestroyPooled(const Engine::Ref<Engine::Object>& instance) {
    const auto component = instance.As<Engine::Component>();
    // A component stands for its whole node, so destroying it alone would leave the node behind.
    GameObjectUtility::SafeDestroy(component ? Engine::Ref<Engine::Object>(component->GetNode()) : instance);
}

PoolPlacement::PoolPlacement(std::string tag, Engine::Ref<Engine::Transform> rentRoot,
                             Engine::Ref<Engine::Transform> poolRoot)
    : _rentRoot(std::move(rentRoot)), _root(std::move(poolRoot)), _tag(std::move(tag)) {
    if (_root) return;
    const auto root = Engine::Node::Create("Pool [" + _tag + "]");
    Engine::KeepAcrossScenes(*root);
    _root = root->GetTransform();
}

Engine::Ref<Engine::Node> PoolPlacement::RootNode() const { return _root ? &_root->GetNode() : nullptr; }

void PoolPlacement::ShelveTemplate(Engine::Node& original) const {
    // An inactive template keeps its name and parent, even if it stands in a scene.
    if (!original.ActiveInHierarchy()) return;
    original.SetName(original.Name() + "[Template]");
    original.SetParent(RootNode());
    original.SetActive(false);
}

void PoolPlacement::PlaceRented(Engine::Node& node) const {
    if (_rentRoot) {
        node.SetParent(_rentRoot->GetNode(), false);
    } else {
        node.SetParent(nullptr);
        if (_moveToActiveScene) Engine::Scene::Active().Adopt(node);
    }
    // Comes last, so that the node becomes active under its final parent.
    node.SetActive(true);
}

void PoolPlacement::PlaceIdle(Engine::Node& node) const {
    node.SetActive(false);
    node.SetParent(RootNode(), false);
    // Clears the renter's position and rotation; the local scale is not reset here.
    node.GetTransform().SetLocalPosition({});
    node.GetTransform().SetLocalRotation({});
}

Engine::Ref<Engine::Node> VessinPool::Rent(std::string goName) {
    const Engine::Ref<Engine::Node> node = Rent();
    // PlaceIdle does not touch the name, so it outlasts the return.
    node->SetName(std::move(goName));
    return node;
}

void VessinPool::Return(const Engine::Ref<Engine::Node>& instance) {
    _transforms.Return(instance ? &instance->GetTransform() : nullptr);
}

}
