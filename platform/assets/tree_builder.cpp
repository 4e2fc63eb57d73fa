/*
 * Turns a description into live nodes in two passes. Build goes depth first, attaching components
 * and placing each node, and notes every component the description names beside its data.
 * LoadFields then works through those notes in the same order. The notes hold bare pointers, so
 * the nodes and the description must both stay alive until LoadFields has run.
 */
#include "platform/assets/tree_builder.h"

#include "platform/assets/layers.h"

namespace Engine {
namespace {

bool IsComponentKey(const std::string& key) { return !key.empty() && key[0] >= 'A' && key[0] <= 'Z'; }

}

std::unique_ptr<Component> CreateComponent(const TypeInfo& info) {
    // Owned before the type is checked, so an object that is no component is freed on the early
    // return.
    std::unique_ptr<Object> object(static_cast<Object*>(info.create()));
    if (!dynamic_cast<Component*>(object.get())) return nullptr;
    return std::unique_ptr<Component>(static_cast<Component*>(object.release()));
}

void TreeBuilder::Build(Node& node, const Data& description) {
    const Ref<Node> parent = node.Parent();
    // Set before Place, so a node's own "layer" wins; children are built after Place and so
    // inherit that one.
    if (parent) node.SetLayer(parent->Layer());

    AddComponents(node, description);
    // The node still has the plain transform here only if its description named no other. The new
    // one must be attached before Place, which writes position, rotation and scale to the current
    // transform.
    if (parent && parent->GetTransform().IsInherited() && typeid(node.GetTransform()) == typeid(Transform)) {
        node.Attach(CreateComponent(Registry::Find(typeid(parent->GetTransform()))));
    }
    Place(node, description);

    if (const Data* children = description.Find("children")) {
        for (const Data& child : children->Items()) Build(*Node::Create("Node", node), child);
    }
}

void TreeBuilder::AddComponents(Node& node, const Data& description) {
    for (const Data& member : description.Members()) {
        if (!IsComponentKey(member.Key())) continue;
        // "AudioSource#Hum" creates an AudioSource labelled Hum. Without a '#', mark is npos and
        // substr keeps the whole key.
        const size_t mark = member.Key().find('#');
        std::unique_ptr<Component> component =
            CreateComponent(Registry::Find(member.WithText(member.Key().substr(0, mark))));
        if (!component) member.Fail("'" + member.Key() + "' is not a component");
        if (dynamic_cast<Transform*>(component.get()) && typeid(node.GetTransform()) != typeid(Transform)) {
            member.Fail("a node has only one transform");
        }

        // Both records take the raw pointer before the move below gives the component to the node.
        if (mark != std::string::npos) _labels[component.get()] = member.Key().substr(mark + 1);
        _built.push_back({component.get(), &member});
        node.Attach(std::move(component));
    }
}

void TreeBuilder::Place(Node& node, const Data& description) {
    for (const Data& member : description.Members()) {
        const std::string& key = member.Key();
        if (key == "name")
            node.SetName(member.Text());
        else if (key == "tag")
            node.SetTag(member.Text());
        else if (key == "active")
            node.SetActive(member.Bool());
        else if (key == "layer")
            node.SetLayer(ReadLayer(member));
        else if (key == "position")
            node.GetTransform().SetLocalPosition(Read<Vector3>(member));
        else if (key == "rotation")
            node.GetTransform().SetLocalRotation(Read<Quaternion>(member));
        else if (key == "scale")
            node.GetTransform().SetLocalScale(Read<Vector3>(member));
        else if (key != "children" && key != "slot" && !IsComponentKey(key))
            member.Fail("a node has no field '" + key + "'");
    }
}

void TreeBuilder::LoadFields() {
    for (const auto& [component, fields] : _built) {
        const TypeInfo& info = Registry::Find(typeid(*component));
        info.fields(static_cast<Object*>(component))
            .Load(*fields, {&component->GetNode(), &_labels}, *info.type, "enabled");
        if (const Data* enabled = fields->Find("enabled")) component->SetEnabled(enabled->Bool());
    }
    // A separate loop, so OnLoaded can rely on the fields of the other components being loaded
    // too.
    for (const auto& [component, fields] : _built) component->OnLoaded();
}

}
