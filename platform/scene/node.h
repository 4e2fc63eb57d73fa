#pragma once

#include <functional>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/maths.h"
#include "platform/base/prefetch.h"
#include "platform/base/routine.h"
#include "platform/scene/cast.h"
#include "platform/scene/object.h"

// The scene graph: nodes in a tree, each with a transform and other components.
namespace Engine {

class Node;
class Transform;
struct SceneState;

// What gives a branch of the tree its pose only when something reads it (Transform::SetPull).
class PosePull {
public:
    // Called once, by the first read that finds the pull, which lets go of it first: this may read and write the
    // branch's poses as it likes, and set a pull again for a later read.
    virtual void Pull() = 0;

protected:
    ~PosePull() = default;
};

enum class Search { ActiveOnly, IncludeInactive };

// A behaviour or a piece of data on a node. Override the hooks that it needs:
//
//   OnAwake      once, inside the call that first makes its node active
//   OnEnable     inside the call that makes it active and enabled; OnDisable likewise
//   OnStart      once, before its first frame
//   OnUpdate, OnLateUpdate, OnFixedUpdate     while it is active and enabled
//   OnDestroy    if it ever woke
//
// A failure in a hook is logged. The components of a template get no hooks.
class Component : public Object {
public:
    const std::string& Name() const override;
    Node& GetNode() const { return *_node; }
    Transform& GetTransform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Asks for what Enabled reads, ahead of it.
    void AskForEnabled() const { PrefetchLine(&_enabled); }
    bool IsActiveAndEnabled() const;

    // Lower runs first, in waking and in every frame.
    virtual int ExecutionOrder() const { return 0; }

    // The routine ends when the node turns inactive, or the component is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines() { _routineOwner.RenewLife(); }

    // As on the node.
    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    std::vector<Ref<T>> GetComponents() const;
    template <class T>
    Ref<T> GetComponentInChildren(Search search = Search::ActiveOnly) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(Search search = Search::ActiveOnly) const;
    template <class T>
    Ref<T> GetComponentInParent(Search search = Search::ActiveOnly) const;

protected:
    virtual void OnAwake() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The node gained or lost a child, or their order changed.
    virtual void OnChildrenChanged() {}
    // The node, or one above it, got another parent.
    virtual void OnParentChanged() {}

    enum Tick : uint8_t { StartTick = 1, FixedTick = 2, UpdateTick = 4, LateTick = 8 };
    // A component with nothing to do leaves the lists of these ticks until it is woken for them. Woken during a
    // run of that list, it is called later in the same run when its place comes after the one being called.
    void Sleep(uint8_t ticks) { _sleepingTicks |= ticks & ~StartTick; }
    void Wake(uint8_t ticks);

private:
    friend class Node;
    friend class ComponentTicks;

    // A component that does not override one of these is called once, and then leaves that tick's list.
    virtual void OnFixedUpdate() { _wantedTicks &= ~FixedTick; }
    virtual void OnUpdate() { _wantedTicks &= ~UpdateTick; }
    virtual void OnLateUpdate() { _wantedTicks &= ~LateTick; }

    void TearDown() override;
    void Refresh();
    void RunLastHooks();

    Node* _node = nullptr;
    Tracked _routineOwner;
    bool _enabled = true;
    bool _awake = false;
    bool _running = false;
    bool _dying = false;
    uint8_t _wantedTicks = StartTick | FixedTick | UpdateTick | LateTick;
    uint8_t _listedTicks = 0;
    uint8_t _sleepingTicks = 0;
    // Where the component was enlisted in each tick's list, which it keeps while it sleeps.
    uint32_t _tickPlaces[4] = {};
};

// The pose of a node, relative to its parent's. A canvas rectangle is a kind of transform.
class alignas(64) Transform : public Component {
public:
    // A plain transform's is the one kept here, read and written without a virtual call; a kind of transform works out
    // its own.
    Vector3 LocalPosition() const { return _plain ? _localPosition : OwnLocalPosition(); }
    void SetLocalPosition(Vector3 position) { _plain ? KeepLocalPosition(position) : SetOwnLocalPosition(position); }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale);
    Vector3 LocalEulerAngles() const { return Engine::EulerAngles(_localRotation); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Euler(degrees)); }

    Vector3 Position() const { return LocalToWorld()[3]; }
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    // The same as Rotation(), to the bit, without composing the matrices of the poses above that are stale: for a
    // reader of the turn alone, of a transform that moves again before anything reads the rest of its pose.
    Quaternion RotationAlone() const;
    void SetRotation(Quaternion rotation);
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    Vector3 EulerAngles() const { return Engine::EulerAngles(Rotation()); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Euler(degrees)); }
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Axis::Forward; }
    Vector3 Right() const { return Rotation() * Axis::Right; }
    Vector3 Up() const { return Rotation() * Axis::Up; }
    void SetForward(Vector3 direction) { SetRotation(LookRotation(direction)); }
    void LookAt(Vector3 point, Vector3 up = Axis::Up) { SetRotation(LookRotation(point - Position(), up)); }

    // Directions ignore scale. Along an axis whose scale is zero, the inverses give zero.
    const Matrix4& LocalToWorld() const;
    Matrix4 WorldToLocal() const;
    Vector3 TransformPoint(Vector3 point) const { return MultiplyPoint(LocalToWorld(), point); }
    Vector3 InverseTransformPoint(Vector3 point) const;
    Vector3 TransformDirection(Vector3 direction) const { return Rotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const { return Inverse(Rotation()) * direction; }

    // Asks for the line of this transform that writing its local pose reads, ahead of a write.
    void AskForLocalPose() const { PrefetchLine(&_localRotation); }

    // Differs from its last reading whenever the world pose may have changed.
    uint32_t PoseVersion() const;

    // Puts off the pose of this transform and of all below it until something reads one of them: the first read of a
    // world pose there, or of an inverse through them, calls the pull before it reads anything, once. Meanwhile this
    // transform is kept stale, so that a read anywhere below climbs to it, and a transform that nothing reads costs
    // nothing. A local pose is its writer's own, and reading one pulls nothing. Null lets go of the pull unread.
    void SetPull(const Ref<PosePull>& pull);
    bool Pulls() const { return _pulls; }
    // The world position and rotation as the poses stand, without pulling what is put off, and without keeping what
    // is composed, so that a later read still pulls: for what only shows, such as a marker on the screen, whose figure
    // may rest where nobody sees it. Where nothing is put off, the same as Position() and Rotation(), to the bit.
    Vector3 PositionAsItStands() const;
    Quaternion RotationAsItStands() const;

    ~Transform() override;

    // The program's one pose watcher hears of a watched transform the first time that its world pose may have changed
    // after it was last composed, so that whoever reads the pose after each word misses no change, and hears nothing
    // of the transforms that stand still. It is called while poses are being marked stale, and reads or changes none.
    using PoseWatcher = void (*)(Transform& transform);
    static void SetPoseWatcher(PoseWatcher watcher) { _poseWatcher = watcher; }
    bool Watched() const { return _watched; }
    void SetWatched(bool watched) { _watched = watched; }

    // The tree, as on the node.
    Ref<Transform> Parent() const;
    void SetParent(const Ref<Transform>& parent, bool keepWorldPose = true);

    // Whether a child in a content file gets this kind of transform when it names none.
    virtual bool IsInherited() const { return false; }

    // Plain transforms lie side by side in blocks, each taking the lowest free place, so that the bones of a model
    // made at once lie in the order of its tree and a walk over them reads memory in order. A kind of transform of
    // another size comes from the heap.
    static void* operator new(std::size_t bytes, std::align_val_t alignment);
    static void operator delete(void* memory, std::size_t bytes, std::align_val_t alignment);

protected:
    // For a subclass whose local position depends on more than SetLocalPosition: marks the subtree's poses stale.
    void PoseChanged();
    // For a subclass whose local position is more than the one kept here. These two read and write the kept one.
    virtual Vector3 OwnLocalPosition() const { return _localPosition; }
    virtual void SetOwnLocalPosition(Vector3 position) { KeepLocalPosition(position); }

private:
    friend class Node;
    friend class PoseChain;

    // A walk that marks the fresh transforms below stale, and what it learns of where they lie.
    struct Branch;
    void MarkFreshBranch();
    static void MarkFreshChildren(Transform* first, Branch& branch);

    void UpdateWorldPose() const;
    // Lets go of the pull and calls it; out of line, as reads that find one are few.
    void TakePull() const;
    void DropPull();
    Matrix4 LocalToWorldAsItStands() const;
    // Once the world pose has been composed, with the parent's fresh: lists this transform as fresh.
    void BecomeFresh() const;
    void KeepLocalPosition(Vector3 position);
    // Takes this transform off its parent's list of fresh children, and empties its own list; for the node, before
    // the tree changes.
    void Unlist();
    void ForgetFreshChildren();
    // For the node, whose tree changed: marks only this pose stale, and the node marks those below.
    void MarkStale();
    // Out of line, so that marking a subtree stays small.
    void TellWatcher();

    static inline PoseWatcher _poseWatcher = nullptr;
    // The version that the last pose composed got. A pose takes the next one, so that composing writes its version
    // without reading the one before.
    static inline uint32_t _lastPoseVersion = 0;

    // A transform starts on a cache line, and its own fields fill the last half of the line after the component's and
    // the two lines after that. Writing a local pose, marking a subtree stale and asking whether a pose is fresh read
    // only the middle line of each transform; composing a world pose reads only that line too, and writes the other
    // two, so that its writes need not wait for them. A scale other than one is read from the first.
    mutable Quaternion _rotation;
    Vector3 _localScale{1, 1, 1};
    mutable uint32_t _poseVersion = 0;

    // A transform that is not stale has a parent that is not stale either, and is on that parent's list of fresh
    // children, so that marking a subtree stale walks only what is fresh in it. The list may also hold children that
    // have gone stale since. `_freshLink` is the link that points to this transform while it is on its parent's list,
    // so that it leaves the list without a search.
    mutable Transform* _firstFreshChild = nullptr;
    mutable Transform* _nextFreshSibling = nullptr;
    mutable Transform** _freshLink = nullptr;
    // The parent node's transform, kept here by the node, so that a climb reads no node.
    Transform* _parentTransform = nullptr;
    mutable bool _stale = true;
    // Set by the node for a transform of this very class, whose local position is the one kept here.
    bool _plain : 1 = false;
    bool _watched : 1 = false;
    // Whether the local scale is one along every axis, as composing and the inverses then need not read it.
    bool _unitScale : 1 = true;
    // Whether a pull waits here (SetPull).
    mutable bool _pulls : 1 = false;
    // Which places of its block, about the first of this transform's fresh children, the last walk that marked them
    // stale read: the next walk asks for all of them at once, so that their misses overlap instead of each waiting for
    // the line before it. Only a guess of what to ask for; it changes nothing that is read.
    uint8_t _branchReach = 0;
    Quaternion _localRotation;
    Vector3 _localPosition;

    mutable Matrix4 _localToWorld;
};

// A named place in the tree. A node belongs to a scene, or else it is a template: never active, only there to be
// cloned.
class Node final : public Object {
public:
    // An active node with a transform, under the parent or at the top of the active scene.
    static Ref<Node> Create(std::string name = "Node", const Ref<Node>& parent = {});
    // A tree outside every scene, for content to be built in. SetParent or Scene::Adopt brings it to life.
    static Ref<Node> CreateDetached(std::string name);

    const std::string& Name() const override { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // The names from the top of the tree, joined by "/".
    std::string Path() const;
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    // The program's one layer watcher hears of each change of the layer of a node whose transform is watched.
    using LayerWatcher = void (*)(Node& node);
    static void SetLayerWatcher(LayerWatcher watcher) { _layerWatcher = watcher; }
    // A hidden node is the program's own bookkeeping, and FindComponents passes it over.
    bool Hidden() const { return _hidden; }
    void SetHidden(bool hidden) { _hidden = hidden; }

    bool ActiveSelf() const { return _activeSelf; }
    // Asks for what ActiveSelf reads, ahead of it.
    void AskForActivity() const { PrefetchLine(&_activeSelf); }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool IsTemplate() const { return _scene == nullptr; }

    Transform& GetTransform() const { return *_transform; }
    // Asks for what GetTransform reads, ahead of it.
    void AskForTransform() const { PrefetchLine(&_transform); }
    Ref<Node> Parent() const { return _parent; }
    // Without a parent, the node goes to the top of its scene.
    void SetParent(const Ref<Node>& parent, bool keepWorldPose = true);
    // Copy the list before running anything that may change the tree.
    const std::vector<Node*>& Children() const { return _children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }
    // True for the node itself too.
    bool IsDescendantOf(const Node& ancestor) const;
    // Changes whenever this node or one below it gains or loses a child or a component, or children change their order,
    // so that what is worked out from the shape of a branch can be kept until then. A new node's is one that no node
    // had.
    uint64_t ShapeVersion() const { return _shapeVersion; }
    // The nearest descendant of that name; "A/B" is the nearest B below the nearest A.
    Ref<Node> Find(std::string_view path) const;

    // On an active node it wakes before this returns. A kind of Transform replaces the node's transform.
    template <class T, class... Args>
    Ref<T> AddComponent(Args&&... arguments) {
        auto component = std::make_unique<T>(std::forward<Args>(arguments)...);
        const Ref<T> added = component.get();
        Attach(std::move(component));
        return added;
    }
    void Attach(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    template <class T>
    Ref<T> GetOrAddComponent() {
        const Ref<T> present = GetComponent<T>();
        return present ? present : AddComponent<T>();
    }

    // T is a class or an interface. The searches of children and parents include this node, whether it is active or
    // not, and go in the order of the tree; they work in templates too.
    template <class T>
    Ref<T> GetComponent() const {
        return First<T>(Reach::Self, Search::IncludeInactive);
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        return All<T>(Reach::Self, Search::IncludeInactive);
    }
    template <class T>
    Ref<T> GetComponentInChildren(Search search = Search::ActiveOnly) const {
        return First<T>(Reach::Children, search);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(Search search = Search::ActiveOnly) const {
        return All<T>(Reach::Children, search);
    }
    // The same into the caller's list, which it empties first and which keeps its room from one call to the next.
    template <class T>
    void GetComponentsInChildren(std::vector<Ref<T>>& found, Search search = Search::ActiveOnly) const {
        found.clear();
        Visit(Reach::Children, search, [&](Component& component) {
            if (T* match = As<T>(&component)) found.emplace_back(match);
            return false;
        });
    }
    template <class T>
    Ref<T> GetComponentInParent(Search search = Search::ActiveOnly) const {
        return First<T>(Reach::Parents, search);
    }

private:
    friend class Component;
    friend class Transform;
    friend class Scene;

    enum class Reach { Self, Children, Parents };

    explicit Node(std::string name);

    // Stops at the first component for which `visit` is true.
    bool Visit(Reach reach, Search search, const std::function<bool(Component&)>& visit) const;

    template <class T>
    Ref<T> First(Reach reach, Search search) const {
        T* found = nullptr;
        Visit(reach, search, [&](Component& component) { return (found = As<T>(&component)) != nullptr; });
        return found;
    }

    template <class T>
    std::vector<Ref<T>> All(Reach reach, Search search) const {
        std::vector<Ref<T>> found;
        Visit(reach, search, [&](Component& component) {
            if (T* match = As<T>(&component)) found.emplace_back(match);
            return false;
        });
        return found;
    }

    void TearDown() override;
    void Retire();
    void ReplaceTransform(std::unique_ptr<Component> component);
    std::vector<Node*>* Siblings() const;
    void Link(Node* parent, SceneState* scene);
    void Relocated(SceneState* scene);
    // The tree changed at this node: it and those above it get a new shape version.
    void Reshaped();
    void Notify(Reach reach, void (Component::*hook)());
    void CollectActivation(std::vector<Component*>& changed);
    static void RefreshActivation(std::span<Node* const> nodes);

    static inline LayerWatcher _layerWatcher = nullptr;

    std::string _name;
    std::string _tag;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<Node*> _children;
    Transform* _transform = nullptr;
    Node* _parent = nullptr;
    SceneState* _scene = nullptr;
    uint64_t _shapeVersion = 0;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _hidden = false;
    bool _dying = false;
};

inline Transform& Component::GetTransform() const { return _node->GetTransform(); }

template <class T>
Ref<T> Component::GetComponent() const {
    return _node->GetComponent<T>();
}
template <class T>
std::vector<Ref<T>> Component::GetComponents() const {
    return _node->GetComponents<T>();
}
template <class T>
Ref<T> Component::GetComponentInChildren(Search search) const {
    return _node->GetComponentInChildren<T>(search);
}
template <class T>
std::vector<Ref<T>> Component::GetComponentsInChildren(Search search) const {
    return _node->GetComponentsInChildren<T>(search);
}
template <class T>
Ref<T> Component::GetComponentInParent(Search search) const {
    return _node->GetComponentInParent<T>(search);
}

}
