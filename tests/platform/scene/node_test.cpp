/*
 * Drives nodes, components, transforms and the pose chain through their public calls and checks
 * what comes back. Hook tests let components write lines to a shared trace, then compare the trace
 * after Loop::Step, which runs one frame and also finishes what Destroy put off. Pose tests
 * compare against a slow reference that multiplies local poses from the top of the tree, mostly
 * with memcmp so that even the sign of a zero counts. The random tests use fixed seeds and trace
 * the step number, so that a failure can be found again.
 */
#include "platform/scene/node.h"

#include <cstring>
#include <map>
#include <random>

#include <gmock/gmock.h>

#include "platform/base/errors.h"
#include "platform/base/loop.h"
#include "platform/scene/compose.h"
#include "platform/scene/constraints.h"
#include "platform/scene/pose_chain.h"
#include "tests/support/log_capture.h"

namespace Engine {
namespace {

using testing::ElementsAre;
using Lines = std::vector<std::string>;

// Writes one line for each hook into a trace and can run a test's own action from inside a chosen
// hook. The order given at construction is what ExecutionOrder reports, so a test can place a
// probe before or after others.
struct Probe : Component {
    explicit Probe(std::shared_ptr<Lines> trace, int order = 0) : trace(trace), order(order) {}

    void Note(const std::string& hook) {
        // The line goes in before the action runs, so a hook whose action throws or destroys the
        // node still appears in the trace.
        trace->push_back(Name() + " " + hook);
        if (hook == actOn) act(*this);
    }
    int ExecutionOrder() const override { return order; }
    void OnAwake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

    // Shared with the test, which still reads the trace after the component is gone.
    std::shared_ptr<Lines> trace;
    int order;
    // Empty by default, which matches no hook name, so the equally empty act is not called. Set
    // act before a hook named here can run.
    std::string actOn;
    std::function<void(Probe&)> act;
};

TEST(Node, HooksRunInOrderDownTheTree) {
    const auto trace = std::make_shared<Lines>();
    const Ref<Node> parent = Node::Create("a");
    // Inactive while it is built, so no hook runs until the whole tree stands and is activated at
    // once.
    parent->SetActive(false);
    parent->AddComponent<Probe>(trace);
    const Ref<Probe> child = Node::Create("b", parent)->AddComponent<Probe>(trace, -1);
    EXPECT_TRUE(trace->empty());

    parent->SetActive(true);
    // The exchange empties the trace, so the next check sees only later hooks. The child comes
    // first because its order is -1 against the parent's 0, and each component is enabled right
    // after it wakes.
    EXPECT_THAT(std::exchange(*trace, {}), ElementsAre("b awake", "b enable", "a awake", "a enable"));
    // Destroy only takes effect within the next step: the child is still alive on the next line,
    // and both components still get their start, update and late calls before they are disabled.
    Destroy(parent);
    EXPECT_TRUE(child);
    Loop::Step();
    // Disabling follows the execution order, b before a, while destroying goes from the parent
    // down, a before b.
    EXPECT_THAT(*trace, ElementsAre("b start", "a start", "b update", "a update", "b late", "a late", "b disable",
                                    "a disable", "a destroy", "b destroy"));
    EXPECT_FALSE(child);
    // A Ref whose object is gone turns false and throws when it is followed.
    EXPECT_THROW(child->Name(), NullReferenceError);
}

// Leaves the updates after each one until it is roused.
struct Sleeper : Probe {
    using Probe::Probe;
    void OnUpdate() override {
        Probe::OnUpdate();
        // Sleeping comes last, so the line is already written and a wake that arrived earlier in
        // this update is spent.
        Sleep(UpdateTick);
    }
    void Rouse() { Wake(UpdateTick); }
};

TEST(Node, ASleepingComponentIsUpdatedOnceAfterEveryWakeAndOtherwiseNot) {
    const auto trace = std::make_shared<Lines>();
    const Ref<Probe> before = Node::Create("a")->AddComponent<Probe>(trace);
    const Ref<Sleeper> sleeper = Node::Create("s")->AddComponent<Sleeper>(trace);
    const Ref<Probe> after = Node::Create("z")->AddComponent<Probe>(trace);
    // Runs one frame and returns the names of the components updated in it, in order. The 7 is the
    // length of " update": "a update" has 8 characters, which leaves "a".
    const auto updates = [&] {
        trace->clear();
        Loop::Step();
        Lines called;
        for (const std::string& line : *trace)
            if (line.ends_with(" update")) called.push_back(line.substr(0, line.size() - 7));
        return called;
    };
    const auto rouse = [&](Probe&) { sleeper->Rouse(); };

    EXPECT_THAT(updates(), ElementsAre("a", "s", "z"));
    EXPECT_THAT(updates(), ElementsAre("a", "z"));
    // The late calls are still in the trace, since only the returned list was filtered.
    EXPECT_EQ(trace->back(), "z late");

    // Two wakes before a run count as one: the sleeper is updated once, then sleeps again at the
    // end of that update.
    sleeper->Rouse();
    sleeper->Rouse();
    EXPECT_THAT(updates(), ElementsAre("a", "s", "z"));
    EXPECT_THAT(updates(), ElementsAre("a", "z"));

    // It keeps its place among components of its order. Woken by one before that place, it joins the same run; by
    // one after it, the next.
    before->actOn = "update";
    before->act = rouse;
    EXPECT_THAT(updates(), ElementsAre("a", "s", "z"));
    // The sleeper went back to sleep in the run before, so its place here comes from a new wake by
    // "a" in this same run.
    EXPECT_THAT(updates(), ElementsAre("a", "s", "z"));
    before->actOn.clear();
    after->actOn = "update";
    after->act = rouse;
    // "z" wakes the sleeper after its place in this run has passed, so it is missing here and
    // appears in the next run, though nobody wakes it then.
    EXPECT_THAT(updates(), ElementsAre("a", "z"));
    after->actOn.clear();
    EXPECT_THAT(updates(), ElementsAre("a", "s", "z"));
    EXPECT_THAT(updates(), ElementsAre("a", "z"));
    // Put to sleep and woken again in one run, it stays on the list.
    sleeper->Rouse();
    after->actOn = "update";
    // The order within this run is: the sleeper updates and goes to sleep, then "z" wakes it. That
    // second wake is what carries it into the run after, where "z" no longer acts.
    EXPECT_THAT(updates(), ElementsAre("a", "s", "z"));
    after->actOn.clear();
    EXPECT_THAT(updates(), ElementsAre("a", "s", "z"));
    EXPECT_THAT(updates(), ElementsAre("a", "z"));

    // A wake while disabled holds until the component is enabled again, which puts it last among its order as any
    // newly enabled component; enabling alone does not wake it.
    sleeper->SetEnabled(false);
    sleeper->Rouse();
    EXPECT_THAT(updates(), ElementsAre("a", "z"));
    sleeper->SetEnabled(true);
    // The wake given while disabled is spent here, and the sleeper now stands behind "z" because
    // it was enabled last.
    EXPECT_THAT(updates(), ElementsAre("a", "z", "s"));
    sleeper->SetEnabled(false);
    sleeper->SetEnabled(true);
    // It fell asleep in the run before, and being disabled and enabled again does not change that.
    EXPECT_THAT(updates(), ElementsAre("a", "z"));
    // The cast gives the list one element type, as a braced list of Probe and Sleeper pointers
    // could not be deduced.
    for (Probe* probe : {before.Get(), static_cast<Probe*>(sleeper.Get()), after.Get()}) Destroy(probe->GetNode());
    Loop::Step();
}

// In each round the chosen hook destroys its own node and then throws. The loop has to carry on,
// the node has to be gone and the error has to reach the log.
TEST(Node, AComponentMayDestroyItsNodeOrFailInAnyHook) {
    for (const char* hook : {"awake", "enable", "start", "update", "late", "disable", "destroy"}) {
        // A new capture in each round, so that an error logged for one hook cannot pass the check
        // for another.
        Testing::LogCapture log;
        const Ref<Node> node = Node::Create("a");
        // Keeps the hooks back until actOn and act are set; otherwise "awake" and "enable" would
        // run before there was anything to do.
        node->SetActive(false);
        const Ref<Probe> probe = node->AddComponent<Probe>(std::make_shared<Lines>());
        probe->actOn = hook;
        probe->act = [](Probe& self) {
            DestroyNow(self.GetNode());
            // Name is read after the node was destroyed, so the logged "still a" also shows that
            // the component stays readable until its hook has returned.
            throw InvalidOperationError("still " + self.Name());
        };
        node->SetActive(true);
        Loop::Step();
        // Needed for "disable" and "destroy", which do not run while the node merely lives on. In
        // the other rounds the node was already destroyed by its hook.
        DestroyNow(probe);
        Loop::Step();
        EXPECT_FALSE(node) << hook;
        EXPECT_TRUE(log.HasError("still a")) << hook;
    }
}

TEST(Node, ReparentingKeepsTheWorldPoseOnlyWhenAsked) {
    Transform& parent = Node::Create()->GetTransform();
    parent.SetPositionAndRotation({10, 0, 0}, Euler(0, 90, 0));
    parent.SetLocalScale(Vector3(2));
    const Ref<Node> child = Node::Create("child", parent.GetNode());
    child->GetTransform().SetLocalPosition({0, 0, 1});
    // The local (0, 0, 1) is scaled by 2 to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0)
    // and moved by (10, 0, 0), which gives (12, 0, 0).
    EXPECT_LT(Distance(child->GetTransform().Position(), {12, 0, 0}), 1e-4f);

    // Without a parent the local pose is the world pose, so the parent's turn and scale have to
    // move into the child's own values.
    child->SetParent({});
    EXPECT_LT(Distance(child->GetTransform().LocalPosition(), {12, 0, 0}), 1e-4f);
    EXPECT_LT(Distance(child->GetTransform().LocalScale(), Vector3(2)), 1e-4f);
    EXPECT_LT(Distance(child->GetTransform().Forward(), Axis::Right), 1e-4f);

    child->SetParent(parent.GetNode(), false);
    // Here the local (12, 0, 0) is kept instead: scaled to (24, 0, 0), turned to (0, 0, -24) and
    // moved to (10, 0, -24).
    EXPECT_LT(Distance(child->GetTransform().Position(), {10, 0, -24}), 1e-3f);
    // Hanging a node below its own child would close a ring, so it is refused with an error.
    EXPECT_THROW(parent.GetNode().SetParent(child), InvalidOperationError);

    // A scale of zero on one axis leaves a matrix that has no inverse; the point must still come
    // out with finite numbers.
    parent.SetLocalScale({2, 2, 0});
    EXPECT_TRUE(IsFinite(child->GetTransform().InverseTransformPoint({1, 2, 3})));
}

// A branch whose pose waits for its readers: what it hangs from reads nothing of it, and a local pose pulls nothing.
struct Turner : Component, PosePull {
    void Pull() override {
        // Counted before any read, so a pull that called itself again would show as a count that
        // is too high.
        ++pulls;
        // The pull reads and writes the branch as it likes, and is not called again meanwhile.
        (void)GetTransform().Position();
        GetTransform().SetLocalRotation(turn);
        (void)end->Position();
    }
    // Written as the local rotation by each pull. The test sets a new value before each round, so
    // a pull that did not happen leaves the old turn visible.
    Quaternion turn;
    // Must be set before the first pull, which follows the pointer without a check.
    Transform* end = nullptr;
    int pulls = 0;
};

// The first read at or below a transform that waits for a pull calls it before anything is read, once, whichever way
// it reads; reads as the poses stand call nothing and keep nothing, so that a later read still pulls, and come out
// as reads do where nothing waits. A pull let go of, or whose transform is gone, is not called.
TEST(Node, APulledBranchIsPosedByItsFirstReaderOnce) {
    const Ref<Node> root = Node::Create("root");
    root->GetTransform().SetPositionAndRotation({1, 2, 3}, Euler(0, 30, 0));
    const Ref<Node> top = Node::Create("top", root);
    const Ref<Node> middle = Node::Create("middle", top);
    const Ref<Node> end = Node::Create("end", middle);
    middle->GetTransform().SetLocalPosition({0, 1, 0});
    end->GetTransform().SetLocalPosition({0, 0, 2});
    const Ref<Turner> turner = top->AddComponent<Turner>();
    turner->end = &end->GetTransform();
    Transform& pulled = top->GetTransform();

    using Read = std::function<void()>;
    // The last entry is a write that needs a read: to place "end" in the world its local position
    // must be worked out from the pose above it, so the waiting pull has to come first.
    const std::vector<std::pair<const char*, Read>> reads{
        {"position", [&] { (void)end->GetTransform().Position(); }},
        {"rotation", [&] { (void)middle->GetTransform().Rotation(); }},
        {"rotation alone", [&] { (void)end->GetTransform().RotationAlone(); }},
        {"inverse", [&] { (void)end->GetTransform().InverseTransformPoint({}); }},
        {"matrix", [&] { (void)end->GetTransform().WorldToLocal(); }},
        {"version", [&] { (void)pulled.PoseVersion(); }},
        {"a write by the world",
         [&] {
             end->GetTransform().SetPosition({4, 5, 6});
         }},
    };
    int expected = 0;
    for (const auto& [name, read] : reads) {
        // The turns are 10, 20, up to 70 degrees, so each differs from the one that stands. After
        // the increment, expected is also the number of pulls there must have been once this
        // round's read is done.
        turner->turn = Euler(0, 10.0f * ++expected, 0);
        (void)end->GetTransform().Position();
        // A pull serves one read and is then let go of, so it is set again in each round. The read
        // just before it brings the poses up to date first.
        pulled.SetPull(turner);
        EXPECT_TRUE(pulled.Pulls());
        (void)root->GetTransform().Position();
        (void)end->GetTransform().LocalRotation();
        const Vector3 standing = end->GetTransform().PositionAsItStands();
        (void)middle->GetTransform().RotationAsItStands();
        // None of the four reads above may pull: the root lies above the waiting transform, a
        // local rotation needs no world pose, and the last two take the poses as they stand.
        EXPECT_EQ(turner->pulls, expected - 1) << name;
        read();
        EXPECT_EQ(turner->pulls, expected) << name;
        EXPECT_FALSE(pulled.Pulls());
        EXPECT_EQ(pulled.LocalRotation(), turner->turn) << name;
        read();
        EXPECT_EQ(turner->pulls, expected) << name << ", once";
        // The standing position dates from before the pull. "end" lies 2 along z from the axis of
        // the turn, so another 10 degrees moves it.
        EXPECT_NE(standing, end->GetTransform().Position()) << name;
    }

    // As it stands, where nothing waits, to the bit.
    end->GetTransform().SetLocalRotation(Euler(5, 6, 7));
    top->GetTransform().SetLocalPosition({0.3f, 0, 0});
    // These two reads come before Position and Rotation, so that they meet poses made stale by the
    // writes above rather than ones just worked out.
    const Vector3 standing = end->GetTransform().PositionAsItStands();
    const Quaternion turned = end->GetTransform().RotationAsItStands();
    const Vector3 read = end->GetTransform().Position();
    const Quaternion readTurn = end->GetTransform().Rotation();
    // Compared as bytes because == takes 0 and -0 as equal.
    EXPECT_EQ(std::memcmp(&standing, &read, sizeof read), 0);
    EXPECT_EQ(std::memcmp(&turned, &readTurn, sizeof turned), 0);

    pulled.SetPull(turner);
    // Setting null lets go of the waiting pull; the position read that follows has nothing to
    // call.
    pulled.SetPull(nullptr);
    (void)end->GetTransform().Position();
    pulled.SetPull(turner);
    // The component goes while its pull is still waiting. The next read must notice this instead
    // of calling into it, and the transform then reports no pull.
    DestroyNow(turner);
    (void)end->GetTransform().Position();
    EXPECT_EQ(turner.Get(), nullptr);
    EXPECT_FALSE(pulled.Pulls());

    // A transform that goes with its pull waiting leaves none behind for the one that takes its place.
    const Ref<Turner> other = root->AddComponent<Turner>();
    // Set although no pull is expected, so that a wrong call shows up in the count and not as a
    // null pointer.
    other->end = &root->GetTransform();
    const Ref<Node> gone = Node::Create("gone", root);
    gone->GetTransform().SetPull(other);
    DestroyNow(gone);
    // The place of a destroyed transform is free only after the frame, so the step has to come
    // before "next" is made.
    Loop::Step();
    const Ref<Node> next = Node::Create("next", root);
    (void)next->GetTransform().Position();
    EXPECT_EQ(other->pulls, 0);
}

// Clients must agree to the bit on every world pose, however it is worked out.
TEST(Node, WorldPoseIsTheProductOfTheLocalPosesToTheBit) {
    Transform& root = Node::Create()->GetTransform();
    root.SetLocalPosition({-3.25f, 0.1f, 7});
    root.SetLocalRotation(Normalized(Quaternion(0.3f, -0.2f, 0.9f, 0.1f)));
    // The negative zero flattens y and spreads zeros of both signs through the product, which a
    // comparison by bytes tells apart.
    root.SetLocalScale({1.5f, -0.0f, 2});
    Transform& child = Node::Create("child", root.GetNode())->GetTransform();
    child.SetLocalPosition({0.7f, -1e-3f, 2});
    child.SetLocalRotation(Euler(-30, 200, 45.5f));

    // The parent's matrix stands on the left. Turning the factors round, or multiplying in another
    // grouping, would change the result or its last bits.
    const Matrix4 expected = Trs(root.LocalPosition(), root.LocalRotation(), root.LocalScale()) *
                             Trs(child.LocalPosition(), child.LocalRotation(), child.LocalScale());
    EXPECT_EQ(std::memcmp(&child.LocalToWorld(), &expected, sizeof expected), 0);
    // The expected turn is a product of the rotations alone. It is not taken from the matrix,
    // whose flattened axis would spoil it.
    const Quaternion turned = root.LocalRotation() * child.LocalRotation();
    const Quaternion rotation = child.Rotation();
    EXPECT_EQ(std::memcmp(&rotation, &turned, sizeof turned), 0);
}

// A transform of another kind, which replaces the node's own.
struct Replacement : Transform {};

// The reference for world poses: it reads nothing but parents and local poses, so stale kept
// values cannot reach it. For top A, middle B and end C it gives (A * B) * C. The grouping
// matters, as float products rounded in another order differ in their last bits.
Matrix4 ComposedFromTheTop(const Transform& transform) {
    const Matrix4 local = Trs(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
    return transform.Parent() ? ComposedFromTheTop(*transform.Parent()) * local : local;
}

// The same walk for the turn alone, grouped from the top in the same way and free of scale.
Quaternion TurnedFromTheTop(const Transform& transform) {
    return transform.Parent() ? TurnedFromTheTop(*transform.Parent()) * transform.LocalRotation()
                              : transform.LocalRotation();
}

// Writes, reads and changes of the tree in a random order: every read gives the product of the local poses from the
// top, to the bit, also of the turn alone, which leaves the poses stale, and the pose's version moves whenever the pose
// did.
TEST(Node, EveryReadOfAWorldPoseFollowsEveryChangeBeforeIt) {
    std::mt19937 random(5);
    const auto number = [&](float from, float to) { return std::uniform_real_distribution<float>(from, to)(random); };
    // Gives an index from 0 to count - 1, so pick(100) below runs from 0 to 99.
    const auto pick = [&](size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); };
    std::vector<Ref<Node>> nodes{Node::Create("0")};
    // Each parent is chosen among the nodes already made, so the start is one tree under "0" of
    // random shape and without rings.
    for (int i = 1; i < 40; ++i) nodes.push_back(Node::Create(std::to_string(i), nodes[pick(nodes.size())]));
    struct Reading {
        Matrix4 pose;
        uint32_t version;
    };
    // Keyed by address, which holds only as long as no transform is freed or replaced; the end of
    // each step sees to that.
    std::map<const Transform*, Reading> lastReadings;

    for (int step = 0; step < 20000; ++step) {
        SCOPED_TRACE(step);
        // Destroying a node takes its branch along, so several Refs may have turned false since
        // the last step.
        std::erase_if(nodes, [](const Ref<Node>& node) { return !node; });
        while (nodes.size() < 20) nodes.push_back(Node::Create("more", nodes[pick(nodes.size())]));
        Node& node = *nodes[pick(nodes.size())];
        Transform& transform = node.GetTransform();
        // Of 100 values, 43 write a local pose, 3 move a node in the tree, 1 replaces a transform,
        // 1 destroys a node and 1 runs a frame. Another 11 read the turn alone and the remaining
        // 40 check the whole pose.
        const size_t action = pick(100);
        if (action < 30) {
            // With the last part fixed at 1 the length is at least 1, so there is always something
            // to normalise.
            transform.SetLocalRotation(Normalized(Quaternion(number(-1, 1), number(-1, 1), number(-1, 1), 1)));
        } else if (action < 40) {
            transform.SetLocalPosition({number(-5, 5), number(-5, 5), number(-5, 5)});
        } else if (action < 43) {
            // Factors from 0.5 to 2 are never zero, so a node can still be moved to another parent
            // with its world pose kept.
            transform.SetLocalScale({number(0.5f, 2), 1, number(0.5f, 2)});
        } else if (action < 46) {
            const Ref<Node>& parent = nodes[pick(nodes.size())];
            // Parents from the node's own branch are passed over, as SetParent throws on them. One
            // move in five goes to the top of the tree, and half of them keep the world pose.
            if (!parent->IsDescendantOf(node)) node.SetParent(pick(5) == 0 ? Ref<Node>() : parent, pick(2) == 0);
        } else if (action < 47) {
            node.AddComponent<Replacement>();
        } else if (action < 48) {
            DestroyNow(&node);
        } else if (action < 49) {
            Loop::Step();
        } else if (action < 60) {
            const Quaternion turned = TurnedFromTheTop(transform);
            // Nothing asks for the matrix here, so later steps have to cope with a turn that was
            // read while the pose stayed stale.
            const Quaternion rotation = transform.RotationAlone();
            ASSERT_EQ(std::memcmp(&rotation, &turned, sizeof turned), 0);
        } else {
            const Matrix4 expected = ComposedFromTheTop(transform);
            const Quaternion turned = TurnedFromTheTop(transform);
            const Matrix4 pose = transform.LocalToWorld();
            const Quaternion rotation = transform.Rotation();
            ASSERT_EQ(std::memcmp(&pose, &expected, sizeof pose), 0);
            ASSERT_EQ(std::memcmp(&rotation, &turned, sizeof turned), 0);
            const uint32_t version = transform.PoseVersion();
            const auto last = lastReadings.find(&transform);
            // Checked in one direction only: a changed pose needs a new version, but a version may
            // move while the pose stays the same.
            if (last != lastReadings.end() && std::memcmp(&last->second.pose, &pose, sizeof pose) != 0) {
                ASSERT_NE(last->second.version, version);
            }
            lastReadings[&transform] = {pose, version};
        }
        // Actions 46 to 48 replace a transform, destroy a node or end the frame. A new transform
        // may then stand at an old address, and comparing it with the former one's reading would
        // be meaningless.
        if (action >= 46 && action < 49) lastReadings.clear();
    }
}

// Tells 0 from -0 and takes equal NaNs as the same, unlike ==. It suits types without padding,
// whose bytes would be compared too.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Turns through the chain, reads through it and through the transforms, and lets the transforms take the chain's poses
// over, in a random order: every pose that the chain gives is the product of the local poses from the top, to the bit,
// and so is every pose that a transform gives afterwards, however its parents change.
TEST(PoseChain, GivesTheTransformsPosesToTheBitWhileItsJointsTurn) {
    std::mt19937 random(11);
    const auto number = [&](float from, float to) { return std::uniform_real_distribution<float>(from, to)(random); };
    const auto pick = [&](size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); };
    const auto turn = [&] { return Normalized(Quaternion(number(-1, 1), number(-1, 1), number(-1, 1), 1)); };

    const Ref<Node> top = Node::Create("top");
    // An uneven scale above turned joints skews the poses below, so the chain cannot get by with
    // turns and lengths alone.
    top->GetTransform().SetLocalScale({1.5f, 0.5f, 2});
    std::vector<Ref<Node>> branch{Node::Create("0", top)};
    for (int i = 1; i < 6; ++i) {
        branch.push_back(Node::Create(std::to_string(i), branch.back()));
        // A child beside the branch at joints 1 to 5, made before the next joint and so first
        // among its siblings.
        Node::Create("aside", branch.back());
    }
    // Done before the local poses are set, as the new transform takes the place of the old one in
    // the middle of the chain.
    branch[3]->AddComponent<Replacement>();
    for (const Ref<Node>& node : branch) {
        Transform& transform = node->GetTransform();
        transform.SetLocalPosition({number(-1, 1), number(-1, 1), number(-1, 1)});
        transform.SetLocalRotation(turn());
    }
    const auto joint = [&](size_t index) -> Transform& { return branch[index]->GetTransform(); };

    PoseChain chain;
    // The end lies above the start, so there is no way down from one to the other. Reset refuses
    // and the chain stays empty.
    EXPECT_FALSE(chain.Reset(joint(2), top->GetTransform()));
    EXPECT_TRUE(chain.Empty());
    ASSERT_TRUE(chain.Reset(joint(0), joint(5)));
    // The second child of joint 2 is joint 3, as "aside" was made first. It lies above joint 4, so
    // Reset refuses again, and the index checks below show that the earlier chain is still in
    // place.
    EXPECT_FALSE(chain.Reset(joint(4), branch[2]->Children()[1]->GetTransform()));
    EXPECT_EQ(chain.IndexOf(joint(4)), 4);
    EXPECT_EQ(chain.IndexOf(top->GetTransform()), -1);

    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE(step);
        const size_t index = pick(branch.size());
        Transform& transform = joint(index);
        const size_t action = pick(12);
        if (action < 4) {
            const Quaternion rotation = turn();
            // SetRotation takes a turn in the world. With P for the turn of the parent, the local
            // one must be Inverse(P) * rotation, normalised. Each joint has a parent, as joint 0
            // hangs from "top".
            const Quaternion expected = Normalized(Inverse(TurnedFromTheTop(*transform.Parent())) * rotation);
            chain.SetRotation(index, rotation);
            // The local rotation is already written here, before any Commit.
            ASSERT_TRUE(SameBits(transform.LocalRotation(), expected));
        } else if (action < 8) {
            const Vector3 position = chain.Position(index);
            const Quaternion rotation = chain.Rotation(index);
            // Column 3 of the matrix holds the position.
            ASSERT_TRUE(SameBits(position, Vector3(ComposedFromTheTop(transform)[3])));
            ASSERT_TRUE(SameBits(rotation, TurnedFromTheTop(transform)));
        } else if (action < 10) {
            // Action 8 reads the transforms without a Commit and action 9 after one. Both must
            // give the same poses, so Commit may save work but never change a result.
            if (action == 9) chain.Commit();
            const Matrix4 pose = transform.LocalToWorld();
            const Quaternion rotation = transform.Rotation();
            ASSERT_TRUE(SameBits(pose, ComposedFromTheTop(transform)));
            ASSERT_TRUE(SameBits(rotation, TurnedFromTheTop(transform)));
        } else {
            // What lies above the branch changes only outside a solve, and the chain starts again after it.
            top->GetTransform().SetLocalRotation(turn());
            // Commits poses that were worked out under the old turn of "top". The read below must
            // not be taken in by them.
            if (action == 11) chain.Commit();
            ASSERT_TRUE(SameBits(transform.LocalToWorld(), ComposedFromTheTop(transform)));
            // Without this the chain would go on from the pose that "top" had before.
            ASSERT_TRUE(chain.Reset(joint(0), joint(5)));
        }
    }
}

// Rotations whose products have exact zeros of either sign, and plain ones: the product in lanes has the maths
// library's bits for every pair.
TEST(PoseChain, TurnsWithTheBitsOfTheMathsLibrarysProduct) {
    const std::vector<Quaternion> rotations{Quaternion(1, 0, 0, 0),
                                            Quaternion(0, 1, 0, 0),
                                            Quaternion(0, 0, -1, 0),
                                            Quaternion(-0.0f, 0, 0, 1),
                                            Quaternion(1, -0.0f, 0, -0.0f),
                                            Quaternion(0.5f, -0.5f, 0.5f, -0.5f),
                                            Normalized(Quaternion(0.3f, -0.1f, 0.7f, 1)),
                                            Normalized(Quaternion(-2, 3, -0.25f, 0.5f))};
    for (const Quaternion& p : rotations) {
        // Covers each pair in both orders, 64 products, since p * q and q * p differ.
        for (const Quaternion& q : rotations) EXPECT_TRUE(SameBits(Compose::Turned(p, q), p * q));
    }
}

// A branch from the top of the tree has nothing above it: its first pose is the top's own local pose.
TEST(PoseChain, GivesThePosesToTheBitOnABranchFromTheTopOfTheTree) {
    const Ref<Node> top = Node::Create("top");
    const Ref<Node> end = Node::Create("end", Node::Create("middle", top));
    top->GetTransform().SetLocalScale({2, 1, 0.5f});
    end->GetTransform().SetLocalPosition({0.5f, 1, -2});
    ASSERT_FALSE(top->GetTransform().Parent());
    PoseChain chain;
    ASSERT_TRUE(chain.Reset(top->GetTransform(), end->GetTransform()));
    for (const Quaternion& rotation :
         {Normalized(Quaternion(0.3f, 0.1f, -0.7f, 1)), Normalized(Quaternion(1, 2, 3, 4))}) {
        chain.SetRotation(0, rotation);
        // With nothing above, the world turn is the local one, so the value must come back without
        // any rounding from an inverse or a second normalising.
        EXPECT_TRUE(SameBits(chain.Rotation(0), rotation));
        // Index 2 is "end", counted from "top" at 0, so the turn of joint 0 must have passed
        // through "middle".
        ASSERT_TRUE(SameBits(chain.Position(2), Vector3(ComposedFromTheTop(end->GetTransform())[3])));
        ASSERT_TRUE(SameBits(chain.Rotation(2), TurnedFromTheTop(end->GetTransform())));
    }
    chain.Commit();
    EXPECT_TRUE(SameBits(end->GetTransform().LocalToWorld(), ComposedFromTheTop(end->GetTransform())));
}

// The transform of a destroyed node can still be read until the frame ends, and it agrees with its node.
TEST(Node, ADestroyedNodeAndItsTransformLoseTheirParentTogether) {
    const Ref<Node> parent = Node::Create("parent");
    parent->GetTransform().SetLocalPosition({5, 0, 0});
    const Ref<Node> child = Node::Create("child", parent);
    const Transform& transform = child->GetTransform();
    EXPECT_EQ(transform.Parent().Get(), &parent->GetTransform());
    // Takes effect at once for the parent link, though the transform's memory stays until the step
    // below; the reference must not be used after that.
    DestroyNow(child);
    EXPECT_EQ(transform.Parent().Get(), nullptr);
    DestroyNow(parent);
    Loop::Step();
}

// Transforms share blocks: a place is never given twice, and the place of a released transform is taken again first.
TEST(Node, TransformsNeverShareMemoryAndTakeBackTheLowestFreePlace) {
    const Ref<Node> root = Node::Create("root");
    std::vector<Ref<Node>> nodes;
    for (int i = 0; i < 200; ++i) nodes.push_back(Node::Create("n" + std::to_string(i), root));
    const auto poseOf = [](int i) { return Vector3(static_cast<float>(i), 1, 2); };
    // Writes all poses before it reads any. Were two transforms to overlap, the later write would
    // spoil the earlier pose, which a single loop could miss. The root stays unmoved, so world and
    // local positions are equal.
    const auto checkEveryPose = [&] {
        for (size_t i = 0; i < nodes.size(); ++i) nodes[i]->GetTransform().SetLocalPosition(poseOf(int(i)));
        for (size_t i = 0; i < nodes.size(); ++i) ASSERT_EQ(nodes[i]->GetTransform().Position(), poseOf(int(i)));
    };
    checkEveryPose();

    std::vector<const Transform*> released;
    for (const int i : {150, 7, 64}) {
        released.push_back(&nodes[i]->GetTransform());
        DestroyNow(nodes[i]);
    }
    // Places are given back when the frame ends, so without this step the new nodes could not take
    // them.
    Loop::Step();
    std::vector<const Transform*> taken;
    for (const int i : {150, 7, 64}) {
        nodes[i] = Node::Create("again", root);
        taken.push_back(&nodes[i]->GetTransform());
    }
#if !defined(__SANITIZE_ADDRESS__)
    // Sorted because only the set of places counts, not which node got which. AddressSanitizer
    // builds leave out this comparison of addresses but still check the poses.
    std::ranges::sort(released);
    std::ranges::sort(taken);
    EXPECT_EQ(taken, released);
#endif
    checkEveryPose();
    std::vector<const Transform*> all;
    for (const Ref<Node>& node : nodes) all.push_back(&node->GetTransform());
    // adjacent_find sees only neighbours, so equal addresses must first be brought together.
    std::ranges::sort(all);
    EXPECT_EQ(std::ranges::adjacent_find(all), all.end());
    DestroyNow(root);
    Loop::Step();
}

TEST(Node, AConstraintFollowsItsSourceUntilThatIsGone) {
    const Ref<Node> leader = Node::Create(), follower = Node::Create();
    const auto constraint = follower->AddComponent<ParentConstraint>();
    constraint->AddSource({leader->GetTransform(), 1});
    constraint->SetConstraintActive(true);
    leader->GetTransform().SetPosition({1, 2, 3});
    Loop::Step();
    // The second step runs with the source gone: the follower has to keep the last pose it was
    // given, and the constraint must not fail.
    DestroyNow(leader);
    Loop::Step();
    EXPECT_EQ(follower->GetTransform().Position(), Vector3(1, 2, 3));
}

struct Heard {
    virtual ~Heard() = default;
    // A known value, so that a pointer to the wrong place in the object would be noticed when it
    // is read.
    int heard = 7;
};
struct Seen {
    virtual ~Seen() = default;
    double seen = 0.5;
};
// The interfaces lie away from the component's own start, at places that differ from kind to kind.
struct Listener : Component, Heard {};
// Seen comes before Heard here, so Heard lies further in than it does in Listener, and an offset
// learnt from one kind would be wrong for the other.
struct Watcher : Component, Seen, Heard {};
struct Plain : Component {};

TEST(Node, ComponentsAreFoundByClassOrInterfaceAsOftenAsAsked) {
    const Ref<Node> node = Node::Create("a");
    node->AddComponent<Plain>();
    const Ref<Watcher> watcher = node->AddComponent<Watcher>();
    const Ref<Listener> listener = node->AddComponent<Listener>();
    const Ref<Node> child = Node::Create("b", node);
    const Ref<Listener> below = child->AddComponent<Listener>();
    // Asked three times over, so that an answer kept from the first time is checked as well.
    for (int time = 0; time < 3; ++time) {
        SCOPED_TRACE(time);
        // The first match in the order of adding wins: Plain has no Heard, and the watcher was
        // added before the listener.
        EXPECT_EQ(node->GetComponent<Heard>().Get(), static_cast<Heard*>(watcher.Get()));
        EXPECT_EQ(node->GetComponent<Seen>().Get(), static_cast<Seen*>(watcher.Get()));
        EXPECT_EQ(node->GetComponent<Listener>(), listener);
        // The search stays on the node itself; the parent's watcher is not found from the child.
        EXPECT_FALSE(child->GetComponent<Seen>());
        EXPECT_THAT(node->GetComponentsInChildren<Heard>(),
                    ElementsAre(static_cast<Heard*>(watcher.Get()), static_cast<Heard*>(listener.Get()),
                                static_cast<Heard*>(below.Get())));
        for (const auto& component : node->Components()) {
            const Component& constant = *component;
            // dynamic_cast is the yardstick, also for Plain, where both must give null.
            EXPECT_EQ(As<Heard>(component.get()), dynamic_cast<Heard*>(component.get()));
            EXPECT_EQ(As<const Seen>(&constant), dynamic_cast<const Seen*>(&constant));
            EXPECT_EQ(As<Component>(component.get()), component.get());
            // From another class than the component, whose place in the object differs.
            Heard* const heard = dynamic_cast<Heard*>(component.get());
            // For Plain, heard is null and must stay null. For the listener the cast finds no
            // Seen, and for the watcher it crosses from one interface to the other.
            EXPECT_EQ(As<Seen>(heard), dynamic_cast<Seen*>(heard));
            EXPECT_EQ(As<Seen>(component.get()), dynamic_cast<Seen*>(component.get()));
        }
    }
    EXPECT_EQ(node->GetComponent<Heard>()->heard, 7);
    EXPECT_EQ(node->GetComponent<Seen>()->seen, 0.5);
    EXPECT_EQ(As<Heard>(static_cast<Component*>(nullptr)), nullptr);
}

// What is kept for a branch lasts until the branch changes shape, so every change of shape reaches the top, and a
// branch beside it keeps its version.
TEST(Node, ShapeVersionChangesAtAndAboveEveryChangeOfShape) {
    // Members are set in the order they are declared, so each parent exists before its children.
    // The change under test falls at or below "left", and "right" is the branch beside it.
    struct Tree {
        Ref<Node> top = Node::Create("top"), left = Node::Create("left", top), right = Node::Create("right", top);
        Ref<Node> first = Node::Create("first", left), second = Node::Create("second", left);
        Ref<Plain> part = first->AddComponent<Plain>();
    };
    const std::vector<std::pair<std::string, std::function<void(Tree&)>>> changes = {
        {"a child", [](Tree& tree) { Node::Create("new", tree.second); }},
        {"a component", [](Tree& tree) { tree.second->AddComponent<Plain>(); }},
        {"a component gone", [](Tree& tree) { DestroyNow(tree.part); }},
        {"a node gone", [](Tree& tree) { DestroyNow(tree.second); }},
        {"a new order", [](Tree& tree) { tree.second->SetSiblingIndex(0); }},
        {"a node moved out", [](Tree& tree) { tree.first->SetParent(nullptr); }},
        {"a node moved in", [](Tree& tree) { Node::Create("outside")->SetParent(tree.first, false); }},
    };
    // Versions from earlier rounds. A new node must not repeat one, even if its former owner is
    // gone, or something kept for an old branch could be taken for the new one's.
    std::vector<uint64_t> seen;
    for (const auto& [change, apply] : changes) {
        SCOPED_TRACE(change);
        Tree tree;
        const uint64_t top = tree.top->ShapeVersion(), left = tree.left->ShapeVersion();
        const uint64_t right = tree.right->ShapeVersion(), first = tree.first->ShapeVersion();
        for (const Ref<Node>& node : {tree.top, tree.left, tree.right, tree.first, tree.second}) {
            EXPECT_EQ(std::ranges::count(seen, node->ShapeVersion()), 0) << node->Name();
        }
        // Activity and name are not part of the shape, so the top keeps its version through both.
        tree.first->SetActive(false);
        tree.left->SetName("still left");
        EXPECT_EQ(tree.top->ShapeVersion(), top);
        apply(tree);
        EXPECT_NE(tree.top->ShapeVersion(), top);
        EXPECT_NE(tree.left->ShapeVersion(), left);
        EXPECT_EQ(tree.right->ShapeVersion(), right);
        // In these rounds the change lies in "second" or in the order under "left", so the branch
        // of "first" beside it keeps its version.
        if (change == "a child" || change == "a new order" || change == "a node gone") {
            EXPECT_EQ(tree.first->ShapeVersion(), first);
        }
        for (const Ref<Node>& node : {tree.top, tree.left, tree.right, tree.first, tree.second}) {
            // "second" is already gone in the round that destroys it.
            if (node) seen.push_back(node->ShapeVersion());
        }
        DestroyNow(tree.top);
        // In the round that moves "first" out it no longer hangs from the top and has to be
        // destroyed by itself.
        if (tree.first) DestroyNow(tree.first);
    }
}

}
}
