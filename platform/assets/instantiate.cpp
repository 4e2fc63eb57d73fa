/*
 * Copies a tree of nodes in two passes of one TreeCloner. CopyStructure makes the nodes and
 * components and records each original with its copy; CopyFields then copies the stored fields,
 * using that record to turn references into the tree toward the copy. The copy is built detached,
 * and BringIn puts it under a parent or into the active scene as the last step.
 */
#include "platform/assets/instantiate.h"

#include "platform/assets/content.h"
#include "platform/assets/tree_builder.h"
#include "platform/scene/scene.h"

namespace Engine {
namespace {

class TreeCloner {
public:
    void CopyStructure(Node& copy, const Node& original) {
        _map[&original] = &copy;
        copy.SetTag(original.Tag());
        copy.SetLayer(original.Layer());
        copy.SetActive(original.ActiveSelf());
        for (const auto& component : original.Components()) {
            const bool plainTransform = typeid(*component) == typeid(Transform);
            // A new node already has a Transform, so only other kinds, derived transforms
            // included, are created.
            if (!plainTransform) copy.Attach(CreateComponent(Registry::Find(typeid(*component))));
            Component* made =
                component.get() == &original.GetTransform() ? &copy.GetTransform() : copy.Components().back().get();
            made->SetEnabled(component->Enabled());
            _map[component.get()] = made;
            if (!plainTransform) _pairs.emplace_back(made, component.get());
        }
        CopyPose(copy.GetTransform(), original.GetTransform());
        for (const Node* child : original.Children()) CopyStructure(*Node::Create(child->Name(), copy), *child);
    }

    // Runs once the map is complete, since a field may refer to a node or component that is made
    // later.
    void CopyFields() {
        for (const auto& [copy, original] : _pairs) {
            const TypeInfo& info = Registry::Find(typeid(*copy));
            info.fields(copy).CloneFrom(info.fields(original), _map);
        }
        // A loop of its own, so that OnLoaded finds the fields of the whole copy filled.
        for (const auto& [copy, original] : _pairs) copy->OnLoaded();
    }

private:
    static void CopyPose(Transform& copy, const Transform& original) {
        copy.SetLocalPosition(original.LocalPosition());
        copy.SetLocalRotation(original.LocalRotation());
        copy.SetLocalScale(original.LocalScale());
    }

    CloneMap _map;
    std::vector<std::pair<Object*, Object*>> _pairs;
};

Ref<Node> BringIn(const Ref<Node>& copy, const Ref<Node>& parent) {
    if (parent)
        copy->SetParent(parent, false);
    else
        Scene::Active().Adopt(*copy);
    return copy;
}

}

Ref<Node> CloneDetached(const Node& original) {
    const Ref<Node> copy = Node::CreateDetached(original.Name());
    TreeCloner cloner;
    cloner.CopyStructure(*copy, original);
    cloner.CopyFields();
    return copy;
}

Ref<Node> Instantiate(const Node& original, const Ref<Node>& parent) {
    return BringIn(CloneDetached(original), parent);
}

Ref<Node> Instantiate(const Node& original, Vector3 position, Quaternion rotation, const Ref<Node>& parent) {
    const Ref<Node> copy = CloneDetached(original);
    // BringIn keeps the local pose, so the world pose is turned into the parent's space first:
    // with an unrotated, unscaled parent at x = 10, x = 12 becomes 2.
    if (parent) {
        position = parent->GetTransform().InverseTransformPoint(position);
        rotation = Inverse(parent->GetTransform().Rotation()) * rotation;
    }
    copy->GetTransform().SetPositionAndRotation(position, rotation);
    return BringIn(copy, parent);
}

Ref<Component> CounterpartIn(const Ref<Node>& copy, const Component& original) {
    const auto& originals = original.GetNode().Components();
    // The place is found by address; a copy with too few components gives null.
    const size_t index = std::ranges::find(originals, &original, &std::unique_ptr<Component>::get) - originals.begin();
    return copy && index < copy->Components().size() ? copy->Components()[index].get() : nullptr;
}

Ref<Node> InstantiateContent(std::string_view path, const Ref<Node>& parent) {
    const Ref<Node> root = Content::Load<Node>(path);
    if (!root) throw ContentError("There is no template '" + std::string(path) + "'.");
    return Instantiate(*root, parent);
}

}
