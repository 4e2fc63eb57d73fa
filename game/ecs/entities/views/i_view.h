// What the player sees of one entity, as the systems know it: a pose, components to talk to, and sockets.
//
//     Engine::Ref<IWeaponView> weapon;
//     if (view.TryGetComponent(weapon)) ...
#pragma once

#include <span>
#include <string>
#include <vector>

#include "game/ecs/entities/views/pluggable_views.h"
#include "game/ecs/entities/views/view_components.h"
#include "platform/scene/cast.h"
#include "platform/scene/node.h"

namespace Ecs {
class Entity;
}

namespace GameCore::Entities::Views {

class IView : public PluggableViews::IViewNode {
public:
    virtual bool IsAttached() const = 0;

    virtual Engine::Vector3 Position() const = 0;
    virtual void SetPosition(Engine::Vector3 position) = 0;
    virtual Engine::Vector3 LocalPosition() const = 0;
    virtual void SetLocalPosition(Engine::Vector3 position) = 0;
    virtual Engine::Quaternion Rotation() const = 0;
    virtual void SetRotation(Engine::Quaternion rotation) = 0;
    virtual Engine::Quaternion LocalRotation() const = 0;
    virtual void SetLocalRotation(Engine::Quaternion rotation) = 0;
    virtual Engine::Transform& ViewTransform() const = 0;
    virtual Engine::Bounds Bounds() const = 0;
    virtual Engine::Vector3 Up() const = 0;
    virtual Engine::Vector3 Forward() const = 0;
    virtual Engine::Vector3 Right() const = 0;
    virtual bool GetTransform(Engine::Vector3& position, Engine::Quaternion& rotation) const = 0;

    // Links the view's node to the entity, so that whoever hits the node can find it.
    virtual void Attach(Ecs::Entity& entity) = 0;
    virtual void Detach() = 0;
    virtual void SetName(std::string newName) = 0;

    // Those that it had when it woke, in the order of its nodes; what hangs in its sockets is not among them.
    virtual std::span<const Engine::Ref<IEntityViewComponent>> ViewComponents() const = 0;

    template <class T>
    bool TryGetComponent(Engine::Ref<T>& component) const {
        for (const auto& candidate : ViewComponents()) {
            if (T* found = Engine::As<T>(candidate.Get())) {
                component = candidate.Share(found);
                return true;
            }
        }
        component = {};
        return false;
    }

    // Adds to the buffer, and answers how many.
    template <class T>
    int GetComponents(std::vector<Engine::Ref<T>>& buffer) const {
        const size_t before = buffer.size();
        for (const auto& candidate : ViewComponents()) {
            if (T* found = Engine::As<T>(candidate.Get())) buffer.push_back(candidate.Share(found));
        }
        return static_cast<int>(buffer.size() - before);
    }

    // `checkVessinComponents` also searches the nodes, which is all that works on a template.
    template <class T>
    bool HasComponent(bool checkVessinComponents) const {
        if (Engine::Ref<T> component; TryGetComponent(component)) return true;
        return checkVessinComponents && ViewTransform().GetComponentInChildren<T>(Engine::Search::IncludeInactive);
    }
};

}
