/*
 * Keeps the links of the node tree, and carries each change of them to activity, poses and shape
 * versions. A node is moved by Link, which leaves poses stale and versions renewed;
 * RefreshActivation then works out who is active and lets the components call their hooks.
 * Destruction goes the same way: the branch is made inactive, its last hooks run, and Retire hands
 * the memory over to be released at the end of the frame. Hooks may change the tree themselves, so
 * walks collect their components first, and steps that follow hooks check again what still lives.
 */
#include "platform/scene/node.h"

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/loop.h"
#include "platform/scene/scene.h"
#include "platform/scene/tree_version.h"

namespace Engine {
namespace {

// The tops of the trees that belong to no scene. Through these lists and the scenes' the engine owns every node.
std::vector<Node*> detachedRoots;

// Tearing a root down takes it off this list, so the loop looks at the end afresh each time
// instead of iterating.
const ResetHook resetDetached(
    [] {
        while (!detachedRoots.empty()) DestroyNow(detachedRoots.back());
    },
    ResetHook::Assets);

// A list for one walk of a tree, whose room is kept for the next walk. The hooks that a walk calls may walk the tree
// again, so each walk borrows a list of its own.
template <class T>
class Borrowed {
public:
    Borrowed() {
        if (Spares().empty()) return;
        _list = std::move(Spares().back());
        Spares().pop_back();
    }
    ~Borrowed() {
        // Clearing keeps the room that the list has grown to, which is what the next walk borrows.
        _list.clear();
        Spares().push_back(std::move(_list));
    }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;

    std::vector<T>& operator*() { return _list; }
    std::vector<T>* operator->() { return &_list; }

private:
    // Never destroyed, since nodes may be walked while the program's statics go.
    static std::vector<std::vector<T>>& Spares() {
        static auto& spares = *new std::vector<std::vector<T>>;
        return spares;
    }

    std::vector<T> _list;
};

}

namespace TreeVersion {
namespace {

uint64_t current = 1;

}

uint64_t Current() { return current; }
void Advance() { ++current; }

}

Node::Node(std::string name) : _name(std::move(name)) {
    Reshaped();
    auto transform = std::make_unique<Transform>();
    transform->_node = this;
    transform->_plain = true;
    _transform = transform.get();
    // The transform goes in first and stays at the front, where ReplaceTransform exchanges it. It
    // cannot come through Attach, which expects a transform to be there to replace.
    _components.push_back(std::move(transform));
}

Ref<Node> Node::CreateDetached(std::string name) { return detachedRoots.emplace_back(new Node(std::move(name))); }

Ref<Node> Node::Create(std::string name, const Ref<Node>& parent) {
    const Ref<Node> node = CreateDetached(std::move(name));
    if (parent)
        node->SetParent(parent, false);
    else
        Scene::Active().Adopt(*node);
    return node;
}

std::string Node::Path() const { return _parent ? _parent->Path() + "/" + _name : _name; }

void Node::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw ArgumentOutOfRangeError("A layer is a number from 0 to 31.", "layer");
    if (std::exchange(_layer, layer) != layer && _layerWatcher && _transform && _transform->Watched())
        _layerWatcher(*this);
}

void Node::SetActive(bool active) {
    if (std::exchange(_activeSelf, active) == active) return;
    Node* const self = this;
    RefreshActivation({&self, 1});
}

// All flags change before the first hook runs. The pointers stay good through the hooks, as memory lasts the frame.
void Node::RefreshActivation(std::span<Node* const> nodes) {
    Borrowed<Component*> changed;
    for (Node* node : nodes) node->CollectActivation(*changed);
    if (!std::ranges::is_sorted(*changed, {}, &Component::ExecutionOrder)) {
        // Stable, so that equal orders stay in tree order: of 0, -5 and 0, the -5 goes first and
        // the two zeros keep their sequence.
        std::ranges::stable_sort(*changed, {}, &Component::ExecutionOrder);
    }
    for (Component* component : *changed) component->Refresh();
}

void Node::CollectActivation(std::vector<Component*>& changed) {
    // A parent's flag is settled before its children are visited, so one level up is enough to
    // look at. At the top, only a node in a scene can be active, which keeps templates asleep.
    const bool active = _activeSelf && !_dying && (_parent ? _parent->_activeInHierarchy : _scene != nullptr);
    // Where the flag stays as it was, nothing below can differ on its account, so the walk ends
    // here.
    if (std::exchange(_activeInHierarchy, active) == active) return;
    for (const auto& component : _components) changed.push_back(component.get());
    for (Node* child : _children) child->CollectActivation(changed);
}

std::vector<Node*>* Node::Siblings() const {
    return _parent ? &_parent->_children : _scene ? &_scene->roots : &detachedRoots;
}

void Node::Link(Node* parent, SceneState* scene) {
    // Siblings picks the list by the present parent and scene, so the node must leave the old list
    // before either changes, and join the new one after both have. It joins as the last child.
    std::erase(*Siblings(), this);
    if (_parent) _parent->Reshaped();
    _parent = parent;
    Reshaped();
    Relocated(scene);
    Siblings()->push_back(this);
}

void Node::Reshaped() {
    TreeVersion::Advance();
    const uint64_t version = TreeVersion::Current();
    for (Node* node = this; node; node = node->_parent) node->_shapeVersion = version;
}

// A fresh transform has to be on its parent's list of fresh children, so leaving that list goes
// together with turning stale. MarkStale reaches one transform alone, hence the walk through the
// children.
void Node::Relocated(SceneState* scene) {
    _scene = scene;
    _transform->Unlist();
    _transform->ForgetFreshChildren();
    _transform->MarkStale();
    _transform->_parentTransform = _parent ? _parent->_transform : nullptr;
    for (Node* child : _children) child->Relocated(scene);
}

void Node::SetParent(const Ref<Node>& parent, bool keepWorldPose) {
    Node* const next = parent.Get();
    Node* const previous = _parent;
    if (next == previous || !IsAlive()) return;
    if (next && next->IsDescendantOf(*this))
        throw InvalidOperationError("A node cannot be put below itself: " + Path());

    if (keepWorldPose) {
        // The world pose has to be read before Link, after which it would be composed from the new
        // parent.
        const Vector3 position = _transform->Position(), scale = _transform->LossyScale();
        const Quaternion rotation = _transform->Rotation();
        Link(next, next ? next->_scene : _scene);
        _transform->SetPositionAndRotation(position, rotation);
        _transform->SetLocalScale(Vector3(1));
        Vector3 inherited = _transform->LossyScale();
        // With the local scale at one, LossyScale gives what comes from above. A world scale of 6
        // under an inherited 2 needs a local 3; where 0 is inherited no quotient exists, and 1 is
        // used.
        for (int axis = 0; axis < 3; ++axis) inherited[axis] = inherited[axis] == 0 ? 1 : scale[axis] / inherited[axis];
        _transform->SetLocalScale(inherited);
    } else {
        Link(next, next ? next->_scene : _scene);
    }

    Notify(Reach::Children, &Component::OnParentChanged);
    Node* const self = this;
    RefreshActivation({&self, 1});
    if (previous) previous->Notify(Reach::Self, &Component::OnChildrenChanged);
    if (next) next->Notify(Reach::Self, &Component::OnChildrenChanged);
}

// A transform hears of the tree's changes even before it wakes, since its pose may depend on them.
void Node::Notify(Reach reach, void (Component::*hook)()) {
    // Collected before the first hook is called, since a hook may add or remove components and
    // children while Visit would still be iterating over them.
    Borrowed<Component*> listeners;
    Visit(reach, Search::IncludeInactive, [&](Component& component) {
        if (component._awake || &component == &component.GetTransform()) listeners->push_back(&component);
        return false;
    });
    for (Component* listener : *listeners) {
        if (!listener->_dying) Guarded([&] { (listener->*hook)(); });
    }
}

int Node::SiblingIndex() const { return static_cast<int>(std::ranges::find(*Siblings(), this) - Siblings()->begin()); }

void Node::SetSiblingIndex(int index) {
    if (!IsAlive()) return;
    std::vector<Node*>& siblings = *Siblings();
    index = Clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (siblings[index] == this) return;
    std::erase(siblings, this);
    // The index counts with the node already taken out: moving A to 2 in A, B, C, D gives B, C, A,
    // D.
    siblings.insert(siblings.begin() + index, this);
    if (_parent) _parent->Reshaped();
    if (_parent) _parent->Notify(Reach::Self, &Component::OnChildrenChanged);
}

bool Node::IsDescendantOf(const Node& ancestor) const {
    return this == &ancestor || (_parent && _parent->IsDescendantOf(ancestor));
}

Ref<Node> Node::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    Borrowed<Node*> queue;
    queue->assign(_children.begin(), _children.end());
    for (size_t index = 0; index < queue->size(); ++index) {
        Node* const node = (*queue)[index];
        if (node->_name == path.substr(0, slash)) {
            // An A without the rest of the path below it does not end the search; the next A in
            // breadth-first order is tried. The queue grows as it is read, so it is walked by
            // index.
            if (const Ref<Node> found = slash == path.npos ? Ref<Node>(node) : node->Find(path.substr(slash + 1)))
                return found;
        }
        queue->insert(queue->end(), node->_children.begin(), node->_children.end());
    }
    return {};
}

void Node::Attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    added._node = this;
    if (dynamic_cast<Transform*>(&added))
        ReplaceTransform(std::move(component));
    else
        _components.push_back(std::move(component));
    Reshaped();
    added.Refresh();
}

void Node::ReplaceTransform(std::unique_ptr<Component> component) {
    const Vector3 position = _transform->LocalPosition();
    Transform& previous = *std::exchange(_transform, static_cast<Transform*>(component.get()));
    previous.Unlist();
    previous.ForgetFreshChildren();
    previous.EndLife();
    _transform->_plain = typeid(*_transform) == typeid(Transform);
    // The new transform starts stale, so its watcher hears of it here.
    _transform->_watched = previous._watched;
    _transform->TellWatcher();
    // The old transform leaves the node here but its memory lasts until the frame ends, so its
    // rotation and scale can still be read below.
    Loop::ReleaseAtFrameEnd(std::exchange(_components.front(), std::move(component)));

    Relocated(_scene);
    _transform->SetLocalRotation(previous.LocalRotation());
    _transform->SetLocalScale(previous.LocalScale());
    if (position != Vector3(0)) _transform->SetLocalPosition(position);
}

bool Node::Visit(Reach reach, Search search, const std::function<bool(Component&)>& visit) const {
    for (const auto& component : _components) {
        if (visit(*component)) return true;
    }
    const auto searched = [&](const Node* node) { return node->_activeSelf || search == Search::IncludeInactive; };
    if (reach == Reach::Children) {
        return std::ranges::any_of(
            _children, [&](const Node* child) { return searched(child) && child->Visit(reach, search, visit); });
    }
    for (const Node* above = _parent; reach == Reach::Parents && above; above = above->_parent) {
        // An inactive ancestor is only stepped over and the climb goes on, whereas an inactive
        // child above closes off its whole branch.
        if (searched(above) && above->Visit(Reach::Self, search, visit)) return true;
    }
    return false;
}

// The whole tree is disabled, then hears of its end while all of it can still be reached, and only then goes.
void Node::TearDown() {
    if (std::exchange(_dying, true)) return;
    Node* const self = this;
    RefreshActivation({&self, 1});
    for (const Ref<Component>& component : GetComponentsInChildren<Component>(Search::IncludeInactive)) {
        // An earlier hook may have destroyed a component further down the list or moved its node
        // out of this branch, and what has moved out must live on.
        if (component && component->GetNode().IsDescendantOf(*this)) component->RunLastHooks();
    }
    // A hook may have destroyed the parent too, whose Retire has then retired this node. Going on
    // would hand the same memory over for release a second time.
    if (!IsAlive()) return;

    std::erase(*Siblings(), this);
    Node* const parent = std::exchange(_parent, nullptr);
    _transform->Unlist();
    _transform->_parentTransform = nullptr;
    parent ? parent->Reshaped() : TreeVersion::Advance();
    Retire();
    if (parent && !parent->_dying) parent->Notify(Reach::Self, &Component::OnChildrenChanged);
}

void Node::Retire() {
    _dying = true;
    _scene = nullptr;
    EndLife();
    for (const auto& component : _components) {
        component->_dying = true;
        component->EndLife();
        component->_routineOwner.EndLife();
    }
    // No hooks run here and the children stay linked, so a whole branch can still be walked until
    // its memory goes.
    for (Node* child : _children) child->Retire();
    Loop::ReleaseAtFrameEnd(std::shared_ptr<Node>(this));
}

}
