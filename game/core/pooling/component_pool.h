// Pools of engine objects. Idle clones of a template wait inactive under the pool's root; rented ones are active,
// under the rent root or at the top of the active scene. Destroyed instances are never handed out.
#pragma once

#include <string>

#include "game/core/pooling/object_pool.h"
#include "platform/assets/instantiate.h"
#include "platform/scene/node.h"

namespace Utility::Pooling {

// Destroys the object; for a component, its whole node.
void DestroyPooled(const Engine::Ref<Engine::Object>& instance);

template <class T>
class VessinObjectPoolBase : public ObjectPoolBase<Engine::Ref<T>> {
public:
    bool IsReady() const override { return static_cast<bool>(_original); }

protected:
    explicit VessinObjectPoolBase(Engine::Ref<T> original = {}) : _original(std::move(original)) {}

    bool IsValid(const Engine::Ref<T>& target) const override { return static_cast<bool>(target); }
    void OnClear(const Engine::Ref<T>& instance) override { DestroyPooled(instance); }

    Engine::Ref<T> _original;
};

// Where a component pool keeps its nodes.
class PoolPlacement {
public:
    const std::string& Tag() const { return _tag; }
    const Engine::Ref<Engine::Transform>& PoolRoot() const { return _root; }
    const Engine::Ref<Engine::Transform>& PoolRentRoot() const { return _rentRoot; }
    bool MoveToActiveScene() const { return _moveToActiveScene; }

protected:
    // Without a pool root, it makes one that survives scene loads. The pool never destroys its root.
    PoolPlacement(std::string tag, Engine::Ref<Engine::Transform> rentRoot, Engine::Ref<Engine::Transform> poolRoot);

    void SetMoveToActiveScene(bool move) { _moveToActiveScene = move; }
    // Null once the root has been destroyed.
    Engine::Ref<Engine::Node> RootNode() const;
    // A template that stands in a scene is put away; one from content is left as it is.
    void ShelveTemplate(Engine::Node& original) const;
    void PlaceRented(Engine::Node& node) const;
    void PlaceIdle(Engine::Node& node) const;

private:
    Engine::Ref<Engine::Transform> _rentRoot;
    Engine::Ref<Engine::Transform> _root;
    std::string _tag;
    bool _moveToActiveScene = true;
};

template <class TComponent>
class VessinComponentPool : public VessinObjectPoolBase<TComponent>, public PoolPlacement {
public:
    using Instance = Engine::Ref<TComponent>;
    using Root = Engine::Ref<Engine::Transform>;

    VessinComponentPool(std::string poolTag, Instance original, Root rentRoot = {}, Root poolRoot = {})
        : VessinObjectPoolBase<TComponent>(original),
          PoolPlacement(std::move(poolTag), std::move(rentRoot), std::move(poolRoot)) {
        ShelveTemplate(original->GetNode());
    }

    explicit VessinComponentPool(const Instance& original, Root rentRoot = {}, Root poolRoot = {})
        : VessinComponentPool(original->Name(), original, std::move(rentRoot), std::move(poolRoot)) {}

protected:
    struct WithoutTemplate {
        std::string Tag;
    };

    VessinComponentPool(WithoutTemplate pool, Root rentRoot, Root poolRoot)
        : PoolPlacement(std::move(pool.Tag), std::move(rentRoot), std::move(poolRoot)) {}

    Instance CreateInstance() override { return Engine::Instantiate(*this->_original, {}, {}, RootNode()); }
    void PostCreate(const Instance& instance) override { instance->GetNode().SetActive(false); }
    void OnAfterReturn(const Instance& instance) override { PlaceIdle(instance->GetNode()); }

    // Clearing can bring a destroyed instance here.
    void OnBeforeRent(const Instance& instance) override {
        if (instance) PlaceRented(instance->GetNode());
    }
};

// Pools whole nodes.
class VessinPool final : public Objects::DisposableObject {
public:
    using Transforms = VessinComponentPool<Engine::Transform>;

    explicit VessinPool(const Engine::Node& original, Transforms::Root rentRoot = {}, Transforms::Root poolRoot = {})
        : _transforms(original.GetTransform(), std::move(rentRoot), std::move(poolRoot)) {}

    Engine::Ref<Engine::Node> Rent() { return _transforms.Rent()->GetNode(); }
    Engine::Ref<Engine::Node> Rent(std::string goName);
    void Return(const Engine::Ref<Engine::Node>& instance);

    // For counts, clearing and trimming.
    Transforms& Pool() { return _transforms; }

private:
    void OnDispose() override { _transforms.Dispose(); }

    Transforms _transforms;
};

}
