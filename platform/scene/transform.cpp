#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/prefetch.h"
#include "platform/scene/compose.h"
#include "platform/scene/node.h"

namespace Engine {

// The order of a transform's fields, which puts what a local pose's change reads on one cache line, is made for these.
static_assert(sizeof(Component) == 96 && sizeof(Transform) == 256, "Order the transform's fields again");

namespace {

// A block of 16 KB on its own alignment, so that a place finds its block by its address: the first 256 bytes say which
// places are free, the other 63 hold transforms. Blocks are never given back; their places are taken again.
struct TransformBlock {
    static constexpr std::size_t Bytes = 16384;
    static constexpr int Places = Bytes / sizeof(Transform) - 1;
    static constexpr std::uint64_t AllFree = (std::uint64_t{1} << Places) - 1;

    std::uint64_t free = AllFree;
    std::size_t index = 0;

    void* Place(int place) { return reinterpret_cast<char*>(this) + (place + 1) * sizeof(Transform); }
    static TransformBlock& Of(void* memory) {
        return *reinterpret_cast<TransformBlock*>(reinterpret_cast<std::uintptr_t>(memory) & ~(Bytes - 1));
    }
};
static_assert(sizeof(TransformBlock) <= sizeof(Transform));

struct TransformBlocks {
    // In the order they were made; the first that may have a free place.
    std::vector<TransformBlock*> blocks;
    std::size_t firstWithRoom = 0;

    void* Take() {
        while (firstWithRoom < blocks.size() && blocks[firstWithRoom]->free == 0) ++firstWithRoom;
        if (firstWithRoom == blocks.size()) {
            void* const memory = ::operator new (TransformBlock::Bytes, std::align_val_t{TransformBlock::Bytes});
            blocks.push_back(new (memory) TransformBlock{.index = blocks.size()});
        }
        TransformBlock& block = *blocks[firstWithRoom];
        const int place = std::countr_zero(block.free);
        block.free &= block.free - 1;
        return block.Place(place);
    }

    void Give(void* memory) {
        TransformBlock& block = TransformBlock::Of(memory);
        const auto place = (static_cast<char*>(memory) - static_cast<char*>(block.Place(0))) / sizeof(Transform);
        block.free |= std::uint64_t{1} << place;
        firstWithRoom = std::min(firstWithRoom, block.index);
    }
};

// Never destroyed, since transforms may go while the program's statics do.
TransformBlocks& Blocks() {
    static auto& blocks = *new TransformBlocks;
    return blocks;
}

// The pulls that wait, by transform: a few figures' at most, and looked up only by a read that finds one.
struct WaitingPull {
    const Transform* at;
    Ref<PosePull> pull;
};
std::vector<WaitingPull>& WaitingPulls() {
    static auto& pulls = *new std::vector<WaitingPull>;
    return pulls;
}

// The address checker watches each transform's own memory instead.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool InBlocks = false;
#else
constexpr bool InBlocks = true;
#endif

}

void* Transform::operator new(std::size_t bytes, std::align_val_t alignment) {
    if (!InBlocks || bytes != sizeof(Transform) || alignment != std::align_val_t{alignof(Transform)})
        return ::operator new(bytes, alignment);
    return Blocks().Take();
}

void Transform::operator delete(void* memory, std::size_t bytes, std::align_val_t alignment) {
    if (!InBlocks || bytes != sizeof(Transform) || alignment != std::align_val_t{alignof(Transform)})
        return ::operator delete(memory, bytes, alignment);
    Blocks().Give(memory);
}

Transform::~Transform() {
    if (_pulls) DropPull();
}

void Transform::SetPull(const Ref<PosePull>& pull) {
    if (!pull) return DropPull();
    std::vector<WaitingPull>& pulls = WaitingPulls();
    const auto found = std::ranges::find(pulls, this, &WaitingPull::at);
    if (found == pulls.end())
        pulls.push_back({this, pull});
    else
        found->pull = pull;
    _pulls = true;
    PoseChanged();
}

void Transform::DropPull() {
    _pulls = false;
    std::erase_if(WaitingPulls(), [this](const WaitingPull& waiting) { return waiting.at == this; });
}

[[gnu::noinline, gnu::cold]] void Transform::TakePull() const {
    _pulls = false;
    std::vector<WaitingPull>& pulls = WaitingPulls();
    const auto found = std::ranges::find(pulls, this, &WaitingPull::at);
    if (found == pulls.end()) return;
    const Ref<PosePull> pull = std::move(found->pull);
    pulls.erase(found);
    if (PosePull* const puller = pull.Get()) puller->Pull();
}

void Transform::KeepLocalPosition(Vector3 position) {
    if (std::exchange(_localPosition, position) != position) PoseChanged();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    if (std::exchange(_localRotation, rotation) != rotation) PoseChanged();
}

void Transform::SetLocalScale(Vector3 scale) {
    if (std::exchange(_localScale, scale) == scale) return;
    _unitScale = scale == Vector3(1);
    PoseChanged();
}

// The places of one block about the first fresh child of a walk: those before it and after it that the walk read.
struct Transform::Branch {
    static constexpr int MostBefore = 3, MostAfter = 63;

    std::uintptr_t block = 0;
    int first = 0, lowest = 0, highest = 0;

    explicit Branch(const Transform& child) {
        const auto address = reinterpret_cast<std::uintptr_t>(&child);
        block = address & ~(TransformBlock::Bytes - 1);
        first = lowest = highest = PlaceAt(address);
    }
    static int PlaceAt(std::uintptr_t address) {
        return static_cast<int>((address & (TransformBlock::Bytes - 1)) / sizeof(Transform)) - 1;
    }
    void Note(const Transform& child) {
        const auto address = reinterpret_cast<std::uintptr_t>(&child);
        if ((address & ~(TransformBlock::Bytes - 1)) != block) return;
        const int place = PlaceAt(address);
        lowest = std::min(lowest, place);
        highest = std::max(highest, place);
    }
    uint8_t Reach() const {
        return static_cast<uint8_t>(std::min(first - lowest, MostBefore) << 6 | std::min(highest - first, MostAfter));
    }
    // The line that marking reads, of each place that the reach covers.
    void AskFor(uint8_t reach, std::size_t lineOffset) const {
        const int from = std::max(first - (reach >> 6), 0);
        const int to = std::min(first + (reach & MostAfter), TransformBlock::Places - 1);
        for (int place = from; place <= to; ++place)
            PrefetchLine(reinterpret_cast<const char*>(block + (place + 1) * sizeof(Transform)) + lineOffset);
    }
};

// A stale transform has only stale ones below it, so marking stops early, and below a fresh one only the children
// on its list can be fresh. Before the walk, the places of the block that the last walk from here read are asked for
// all at once; during it, the next child on a list is asked for before the branch of the one before is marked, so
// that its line arrives meanwhile.
void Transform::PoseChanged() {
    if (std::exchange(_stale, true)) return;
    if (_watched) [[unlikely]]
        TellWatcher();
    if (_firstFreshChild) MarkFreshBranch();
}

// Out of line, so that the check above stays small wherever it is inlined.
[[gnu::noinline]] void Transform::MarkFreshBranch() {
    Transform* const first = std::exchange(_firstFreshChild, nullptr);
    // Only a plain transform lies in a block.
    const bool inBlock = InBlocks && first->_plain;
    Branch branch(*first);
    // A walk of one or two is asked for well enough as it goes.
    if (inBlock && _branchReach > 1) {
        branch.AskFor(_branchReach,
                      reinterpret_cast<const char*>(&first->_localRotation) - reinterpret_cast<const char*>(first));
    }
    MarkFreshChildren(first, branch);
    if (inBlock) _branchReach = branch.Reach();
}

void Transform::MarkFreshChildren(Transform* child, Branch& branch) {
    while (child) {
        Transform* const next = std::exchange(child->_nextFreshSibling, nullptr);
        if (next) next->AskForLocalPose();
        child->_freshLink = nullptr;
        branch.Note(*child);
        if (!std::exchange(child->_stale, true)) {
            if (child->_watched) [[unlikely]]
                child->TellWatcher();
            if (Transform* const below = std::exchange(child->_firstFreshChild, nullptr))
                MarkFreshChildren(below, branch);
        }
        child = next;
    }
}

[[gnu::noinline, gnu::cold]] void Transform::TellWatcher() {
    if (_watched && _poseWatcher) _poseWatcher(*this);
}

void Transform::MarkStale() {
    if (!std::exchange(_stale, true)) TellWatcher();
}

void Transform::Unlist() {
    Transform** const link = std::exchange(_freshLink, nullptr);
    if (!link) return;
    *link = std::exchange(_nextFreshSibling, nullptr);
    if (*link) (*link)->_freshLink = link;
}

void Transform::ForgetFreshChildren() {
    for (Transform* child = std::exchange(_firstFreshChild, nullptr); child;) {
        child->_freshLink = nullptr;
        child = std::exchange(child->_nextFreshSibling, nullptr);
    }
}

// The parent's pose comes first, so that nothing of this one's has to be kept across the climb.
void Transform::UpdateWorldPose() const {
    if (!_stale) return;
    // The pull may compose this pose itself.
    if (_pulls) [[unlikely]] {
        TakePull();
        return UpdateWorldPose();
    }
    const Transform* above = _parentTransform;
    if (above) {
        // The lines that composing writes, asked for while the poses above are composed.
        PrefetchLine(&_rotation);
        PrefetchLine(&_localToWorld);
        above->UpdateWorldPose();
    }
    const Matrix4 local = _unitScale ? Compose::LocalMatrix(LocalPosition(), _localRotation, Vector3(1))
                                     : Compose::LocalMatrix(LocalPosition(), _localRotation, _localScale);
    if (above) {
        Compose::Product(above->_localToWorld, local, _localToWorld);
        _rotation = above->_rotation * _localRotation;
    } else {
        _localToWorld = local;
        _rotation = _localRotation;
    }
    BecomeFresh();
}

void Transform::BecomeFresh() const {
    if (Transform* const above = _parentTransform; above && !_freshLink) {
        _nextFreshSibling = std::exchange(above->_firstFreshChild, const_cast<Transform*>(this));
        if (_nextFreshSibling) _nextFreshSibling->_freshLink = &_nextFreshSibling;
        _freshLink = &above->_firstFreshChild;
    }
    _stale = false;
    _poseVersion = ++_lastPoseVersion;
}

const Matrix4& Transform::LocalToWorld() const {
    UpdateWorldPose();
    return _localToWorld;
}

Quaternion Transform::Rotation() const {
    UpdateWorldPose();
    return _rotation;
}

// As UpdateWorldPose turns each pose by the one above, which comes first, since a pull above may change this one.
Quaternion Transform::RotationAlone() const {
    if (!_stale) return _rotation;
    if (_pulls) [[unlikely]] {
        TakePull();
        return RotationAlone();
    }
    if (!_parentTransform) return _localRotation;
    const Quaternion above = _parentTransform->RotationAlone();
    return above * _localRotation;
}

// As UpdateWorldPose composes, into a value of its own.
Matrix4 Transform::LocalToWorldAsItStands() const {
    if (!_stale) return _localToWorld;
    const Matrix4 local = _unitScale ? Compose::LocalMatrix(LocalPosition(), _localRotation, Vector3(1))
                                     : Compose::LocalMatrix(LocalPosition(), _localRotation, _localScale);
    if (!_parentTransform) return local;
    Matrix4 world;
    Compose::Product(_parentTransform->LocalToWorldAsItStands(), local, world);
    return world;
}

Vector3 Transform::PositionAsItStands() const { return LocalToWorldAsItStands()[3]; }

Quaternion Transform::RotationAsItStands() const {
    if (!_stale) return _rotation;
    return _parentTransform ? _parentTransform->RotationAsItStands() * _localRotation : _localRotation;
}

uint32_t Transform::PoseVersion() const {
    UpdateWorldPose();
    return _poseVersion;
}

Matrix4 Transform::WorldToLocal() const {
    if (_pulls) [[unlikely]]
        TakePull();
    // What is above is taken first, since a pull above may change this pose.
    const Matrix4 above = _parentTransform ? _parentTransform->WorldToLocal() : Matrix4();
    Matrix4 unscale;
    for (int axis = 0; axis < 3; ++axis) unscale[axis][axis] = _localScale[axis] == 0 ? 0 : 1 / _localScale[axis];
    const Quaternion unturn = Inverse(_localRotation);
    const Matrix4 fromParent = unscale * Trs(unturn * -LocalPosition(), unturn, Vector3(1));
    return _parentTransform ? fromParent * above : fromParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const {
    if (_pulls) [[unlikely]]
        TakePull();
    if (_parentTransform) point = _parentTransform->InverseTransformPoint(point);
    point = Inverse(_localRotation) * (point - LocalPosition());
    // Dividing by one would leave the point as it is.
    if (_unitScale) return point;
    for (int axis = 0; axis < 3; ++axis) point[axis] = _localScale[axis] == 0 ? 0 : point[axis] / _localScale[axis];
    return point;
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(_parentTransform ? _parentTransform->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quaternion rotation) {
    SetLocalRotation(_parentTransform ? Normalized(Inverse(_parentTransform->Rotation()) * rotation) : rotation);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::LossyScale() const {
    if (!_parentTransform) return _localScale;
    const Matrix4& matrix = LocalToWorld();
    return {Dot(Vector3(matrix[0]), Right()), Dot(Vector3(matrix[1]), Up()), Dot(Vector3(matrix[2]), Forward())};
}

Ref<Transform> Transform::Parent() const { return _parentTransform; }

void Transform::SetParent(const Ref<Transform>& parent, bool keepWorldPose) {
    GetNode().SetParent(parent ? &parent->GetNode() : nullptr, keepWorldPose);
}

}
