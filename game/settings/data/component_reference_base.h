// A stored reference to a template that is loaded only when asked for, and that yields one component of the
// template's root. A template without that component loads successfully and yields none.
#pragma once

#include <string>

#include "platform/assets/content.h"

namespace GameCore::ResourcesSystem {

// The reference remembers its load, so a user keeps its own copy of one that it finds in a table.
template <class TComponent>
class ComponentReferenceBase : public Engine::AssetReference {
public:
    using Operation = Engine::Operation<Engine::Ref<TComponent>>;

    ComponentReferenceBase() = default;
    explicit ComponentReferenceBase(std::string guid) : AssetReference(std::move(guid)) {}

    // The template's content path.
    const std::string& Guid() const { return RuntimeKey(); }
    std::string ToString() const { return RuntimeKey(); }

    Operation LoadAssetAsync() { return Chain(LoadAsync(), &Engine::Content::As<TComponent>); }

    Operation InstantiateAsync(Engine::Vector3 position, Engine::Quaternion rotation,
                               Engine::Ref<Engine::Node> parent = {}) const {
        return Chain(AssetReference::InstantiateAsync(position, rotation, std::move(parent)),
                     [](const Engine::Ref<Engine::Node>& copy) { return copy->GetComponent<TComponent>(); });
    }

    // The template's pose is taken as a world pose, or else as one relative to the parent.
    Operation InstantiateAsync(Engine::Ref<Engine::Node> parent, bool instantiateInWorldSpace = false) const {
        const auto place = [instantiateInWorldSpace, key = Guid()](const Engine::Ref<Engine::Node>& copy) {
            const Engine::Transform& original = Engine::Content::Load<Engine::Node>(key)->GetTransform();
            if (instantiateInWorldSpace) {
                copy->GetTransform().SetPositionAndRotation(original.Position(), original.Rotation());
            } else {
                copy->GetTransform().SetLocalPosition(original.LocalPosition());
                copy->GetTransform().SetLocalRotation(original.LocalRotation());
            }
            return copy->GetComponent<TComponent>();
        };
        return Chain(AssetReference::InstantiateAsync({}, {}, std::move(parent)), place);
    }

    bool ValidateAsset(const Engine::Ref<Engine::Object>& object) const {
        const auto node = object.As<Engine::Node>();
        return node && node->GetComponent<TComponent>();
    }
    // Nothing can be told from a path alone.
    bool ValidateAsset(std::string_view) const { return false; }

private:
    template <class T, class Ready>
    static Operation Chain(const Engine::Operation<T>& first, Ready ready) {
        // The step belongs to the operation, which may outlast this reference.
        static const Engine::Tracked always;
        const Operation chained = Operation::Pending();
        first.OnCompleted(always, [chained, ready](const Engine::Operation<T>& done) {
            if (done.Failed()) return chained.Fail(done.FailureText());
            chained.CompleteWith([&] { return ready(done.Result()); });
        });
        return chained;
    }
};

}
