/*
 * Checks casts, overlaps, trigger events and the capsule mover against scenes placed from short
 * YAML texts. Many tests know the answer by geometry; others throw thousands of random lines from
 * a fixed seed and compare two ways of asking the same question, counting hits so that the
 * comparison cannot pass on empty space. A moved transform reaches the queries only with a sync, a
 * simulation step or a loop step, so the order of moving, syncing and asking matters throughout.
 */
#include "platform/physics/physics.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "platform/assets/content.h"
#include "platform/assets/instantiate.h"
#include "platform/base/loop.h"
#include "platform/base/random.h"
#include "platform/physics/capsule_mover.h"
#include "platform/physics/collider_set.h"

namespace Engine {
namespace {

// Registers the text as content under the name and builds a node from it. The colliders report
// that same name, which is how the tests tell them apart.
Ref<Node> Place(const std::string& name, std::string_view yaml) {
    Content::AddText(name, yaml);
    return InstantiateContent(name);
}

// The box is 1 m thick and centred at -0.5, so its top lies at y = 0.
Ref<Node> Floor() {
    return Place("floor", "{layer: Environment, BoxCollider: {size: [200, 1, 200], center: [0, -0.5, 0]}}");
}

// The capsule is 2 m high with its centre at 1, so the position is that of its foot and it stands
// from y = 0 to 2.
Ref<Node> HitBox(const std::string& name, Vector3 position) {
    const Ref<Node> node = Place(name, "{layer: HitBox, CapsuleCollider: {height: 2, center: [0, 1, 0]}}");
    node->GetTransform().SetPosition(position);
    return node;
}

LayerMask Only(const char* layer) { return LayerMask::Of(LayerByName(layer)); }

// Writes "+name" for an enter and "-name" for an exit in the order of the calls, so one string
// checks both the events and their order.
struct TouchLog : Component, ITriggerListener {
    void OnTriggerEnter(Collider& other) override { Text += "+" + other.Name(); }
    void OnTriggerExit(Collider& other) override { Text += "-" + other.Name(); }

    std::string Text;
};

TEST(Physics, CastsGiveExactPointsAndNormalsOnEveryShape) {
    struct Case {
        const char* yaml;
        float distance;
        Vector3 normal;
    };
    // Each distance is 10 less half the depth of the shape. For the box turned by 30 degrees, half
    // its depth is 0.433, which along the ray makes 0.433 / cos 30 = 0.5 and so 9.5.
    for (const Case& c : {Case{"{position: [0, 0, 10], scale: [50, 50, 2], BoxCollider: {}}", 9, {0, 0, -1}},
                          {"{position: [0, 0, 10], rotation: [0, 30, 0], BoxCollider: {size: [20, 20, 0.866]}}",
                           9.5f,
                           {-0.5f, 0, -0.866f}},
                          {"{position: [0, 0, 10], scale: 2, SphereCollider: {}}", 9, {0, 0, -1}},
                          {"{position: [0, 0.3, 10], CapsuleCollider: {}}", 9.5f, {0, 0, -1}},
                          {"{position: [0.3, 0.1, 10], MeshCollider: {mesh: {box: [4, 4, 4]}}}", 8, {0, 0, -1}}}) {
        SCOPED_TRACE(c.yaml);
        // The hash of the text gives each case a content name of its own.
        const Ref<Node> node = Place(std::to_string(std::hash<std::string>()(c.yaml)), c.yaml);
        RaycastHit ray, sphere;
        // The direction is 5 long, so the hit point must not depend on the direction's length.
        ASSERT_TRUE(Physics::Raycast({}, {0, 0, 5}, ray));
        EXPECT_EQ(ray.collider, node->GetComponent<Collider>());
        EXPECT_LT(Distance(ray.point, {0, 0, c.distance}), 0.003f);
        EXPECT_LT(Angle(ray.normal, c.normal), 1);
        ASSERT_TRUE(Physics::SphereCast({}, 0.25f, Axis::Forward, sphere));
        // The sphere touches a slanted face earlier than one met head on, by its radius over the
        // normal's z: 0.25 / 0.866 = 0.289 for the turned box, which gives 9.211. The normal's z
        // is negative, so the sum subtracts.
        EXPECT_NEAR(sphere.distance, c.distance + 0.25f / c.normal.z, 0.005f);
        EXPECT_LT(Angle(sphere.normal, c.normal), 1);
        // A ray that ends 5 cm before the surface must miss it.
        EXPECT_FALSE(Physics::Raycast({}, Axis::Forward, ray, c.distance - 0.05f));
        // Removes the shape so that the next case meets its own alone.
        DestroyNow(node);
    }
}

TEST(Physics, NoRayThroughACapsuleIsLost) {
    HitBox("a", {});
    Random random(1);
    for (int i = 0; i < 3000; ++i) {
        // The capsule's axis runs from y = 0.5 to 1.5, and a point 0.49 from it lies just within
        // the radius of 0.5. The origin is at least 3 m away and thus outside, so every ray has to
        // hit.
        const Vector3 inside = Vector3(0, random.Range(0.5f, 1.5f), 0) + random.OnUnitSphere() * 0.49f;
        const Vector3 origin = random.OnUnitSphere() * random.Range(3, 40);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(origin, inside - origin, hit, 60));
        // Clamping y gives the nearest point of the axis, from which each point of the surface is
        // 0.5 away.
        ASSERT_NEAR(Distance(hit.point, {0, Clamp(hit.point.y, 0.5f, 1.5f), 0}), 0.5f, 0.003f);
    }
}

TEST(Physics, CastSeesAMovedHitBoxAfterASyncAndNotAnInactiveOne) {
    const Ref<Node> box = HitBox("a", {5, 0, 5});
    const auto blocked = [] { return Physics::Linecast({0, 1, 0}, {0, 1, 10}); };
    EXPECT_FALSE(blocked());
    box->GetTransform().SetPosition({0, 0, 5});
    // The move is not seen until the sync, whereas making the box inactive further down counts at
    // once.
    EXPECT_FALSE(blocked());
    Physics::SyncTransforms();
    EXPECT_TRUE(blocked());
    box->SetActive(false);
    EXPECT_FALSE(blocked());
}

// A sync reads only the colliders whose transforms told of a change, so every way of moving one has to tell.
TEST(Physics, ASyncSeesEveryWayThatAColliderMoves) {
    // A second component of the Transform kind on the same node, whose presence must not hide a
    // later move.
    struct OtherTransform : Transform {};
    const auto blocked = [] { return Physics::Linecast({0, 1, 0}, {0, 1, 10}); };
    // Each way has to bring the box from (5, 0, 5), beside the line, to (0, 0, 5), on it. The new
    // parent does so because the local position (0, 0, 5) is kept and that parent stands at the
    // origin.
    const std::pair<const char*, std::function<void(Node&, Node&)>> ways[] = {
        {"its own position",
         [](Node& box, Node&) {
             box.GetTransform().SetPosition({0, 0, 5});
         }},
        {"its parent's position", [](Node&, Node& holder) { holder.GetTransform().SetPosition({}); }},
        {"another parent", [](Node& box, Node&) { box.SetParent(Node::Create("there"), false); }},
        {"a change after its pose was read",
         [](Node& box, Node&) {
             // The pose is read between two changes; having told of the first must not keep the
             // second from being told.
             box.GetTransform().SetPosition({9, 0, 9});
             EXPECT_EQ(box.GetTransform().Position(), Vector3(9, 0, 9));
             box.GetTransform().SetPosition({0, 0, 5});
         }},
        {"another transform",
         [](Node& box, Node&) {
             box.AddComponent<OtherTransform>();
             box.GetTransform().SetPosition({0, 0, 5});
         }},
        {"a disabled collider beside it",
         [](Node& box, Node&) {
             box.GetComponent<SphereCollider>()->SetEnabled(false);
             box.GetTransform().SetPosition({0, 0, 5});
         }},
    };
    for (const auto& [way, move] : ways) {
        SCOPED_TRACE(way);
        const Ref<Node> holder = Node::Create("holder");
        holder->GetTransform().SetPosition({5, 0, 0});
        const Ref<Node> box = HitBox("box", {});
        // Gives the node two colliders that must both follow one transform; one of the ways
        // disables this one.
        box->AddComponent<SphereCollider>();
        box->SetParent(holder, false);
        box->GetTransform().SetLocalPosition({0, 0, 5});
        Physics::SyncTransforms();
        ASSERT_FALSE(blocked());
        move(*box, *holder);
        // Whatever the way, the change waits for the sync.
        EXPECT_FALSE(blocked());
        Physics::SyncTransforms();
        EXPECT_TRUE(blocked());
        // Moves the box once more, off the line, since a collider has to tell of later changes as
        // well as the first.
        box->GetTransform().SetPosition({5, 0, 5});
        Physics::SyncTransforms();
        EXPECT_FALSE(blocked());
        DestroyNow(holder);
        // Destroyed separately because one of the ways takes the box away from the holder.
        DestroyNow(box);
    }
}

TEST(Physics, AllHitsComeNearestFirstAndAFullBufferKeepsTheNearest) {
    // Placed out of order, so that "369" below can only come from sorting. The buffer has room for
    // three of the four, and the farthest, 12, is dropped.
    for (const int z : {9, 3, 12, 6}) HitBox(std::to_string(z), {0, 0, z});
    RaycastHit hits[3];
    const auto names = [&](int count) {
        std::string text;
        for (const RaycastHit& hit : std::span(hits, count)) text += hit.collider->Name();
        return text;
    };
    EXPECT_EQ(names(Physics::RaycastAll({0, 1, 0}, Axis::Forward, hits)), "369");
    // The start at 6.1 is inside the capsule that spans z from 5.5 to 6.5, and a ray does not meet
    // a body from inside.
    EXPECT_EQ(names(Physics::RaycastAll({0, 1, 6.1f}, Axis::Forward, hits)), "912");
    // A swept sphere does report the body it starts in, at distance 0. Its reach of 4 ends at 9.8,
    // which takes in 9 but not 12.
    EXPECT_EQ(names(Physics::SphereCastAll({0, 1, 5.8f}, 0.1f, Axis::Forward, hits, 4)), "69");
    EXPECT_EQ(hits[0].distance, 0);
    // The single cast passes over the body at the start and gives the next one.
    ASSERT_TRUE(Physics::SphereCast({0, 1, 5.8f}, 0.1f, Axis::Forward, hits[0]));
    EXPECT_EQ(names(1), "9");
    // A start that is not a number finds nothing.
    EXPECT_EQ(Physics::RaycastAll({NaN, 1, 0}, Axis::Forward, hits), 0);
}

TEST(Physics, OverlapHonoursMasksTriggersAndExactShapes) {
    Floor();
    HitBox("near", {2, 0, 0});
    // The exact distance is 2.69 - 0.5 = 2.19, out of reach of the radius 2, but the nearest
    // corner of its bounding box is at 1.98. Only the test of the true shape leaves it out.
    HitBox("corner", {1.9f, 0, 1.9f});
    Place("volume", "{layer: HitBox, SphereCollider: {isTrigger: true}}");
    Ref<Collider> found[8];
    // Finds the floor and "near"; the trigger at the origin is passed over unless triggers are
    // asked for. The next line finds two again, but they are "near" and the trigger.
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 2, found), 2);
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 2, found, {Only("HitBox"), Physics::Triggers::Include}), 2);
    // An empty mask matches no layer.
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 2, found, LayerMask()), 0);
    // The sphere lies wholly within the floor without touching its surface, and still overlaps it.
    EXPECT_EQ(Physics::OverlapSphere({0, -0.5f, 30}, 0.15f, found), 1);
    ASSERT_EQ(Physics::OverlapSphere({0, 1, 0}, 2, found, Only("HitBox")), 1);
    EXPECT_EQ(found[0]->Name(), "near");
}

// Each collider once, in the order of their ids whatever the order they are met in, and a full buffer filled.
TEST(Physics, OverlapGivesEachColliderOnceByIdAndNothingOfTheQueryBefore) {
    std::vector<Ref<Node>> boxes;
    // The size is read before the push, so the boxes stand at x = 0, 1, 2 and 3.
    for (const char* name : {"a", "b", "c", "d"}) boxes.push_back(HitBox(name, {float(boxes.size()), 0, 0}));
    // Enabled again, the first is met last.
    boxes[0]->SetActive(false);
    boxes[0]->SetActive(true);
    Ref<Collider> found[8];
    const auto names = [&](int count) {
        std::string text;
        for (const Ref<Collider>& collider : std::span(found, size_t(count))) text += collider->Name();
        return text;
    };
    EXPECT_EQ(names(Physics::OverlapSphere({1.5f, 1, 0}, 2.5f, found)), "abcd");
    // With room for two, the first two met are kept and then ordered by id. As "a" is now met
    // last, they are "b" and "c".
    EXPECT_EQ(names(Physics::OverlapSphere({1.5f, 1, 0}, 2.5f, std::span(found, 2))), "bc");
    // The sphere reaches back to x = 2.7, while the surface of "c" ends at 2.5, so "d" alone is
    // found.
    EXPECT_EQ(names(Physics::OverlapSphere({3, 1, 0}, 0.3f, found)), "d");
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 30}, 2, found), 0);
    // The same as plain pointers.
    Collider* plain[8] = {};
    const auto plainNames = [&](int count) {
        std::string text;
        for (const Collider* collider : std::span(plain, size_t(count))) text += collider->Name();
        return text;
    };
    EXPECT_EQ(plainNames(Physics::OverlapSphere({1.5f, 1, 0}, 2.5f, plain)), "abcd");
    EXPECT_EQ(plainNames(Physics::OverlapSphere({1.5f, 1, 0}, 2.5f, std::span(plain, 2))), "bc");
    EXPECT_EQ(plainNames(Physics::OverlapSphere({3, 1, 0}, 0.3f, plain)), "d");
}

// A swept sphere keeps no shape of an earlier sweep: radii in turn, more than are ever kept at once, each stop at their
// own distance from a wall.
TEST(Physics, SweepsOfManyRadiiInTurnStopEachAtItsOwnDistance) {
    Place("wall", "{layer: Environment, position: [0, 0, 10], BoxCollider: {size: [20, 20, 1]}}");
    Physics::SyncTransforms();
    for (const float radius : {0.1f, 0.5f, 1.0f, 1.5f, 2.0f, 0.1f, 2.0f, 0.5f, 1.2f, 0.3f, 0.1f}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, radius, Axis::Forward, hit, 20)) << radius;
        // The wall's near face is at z = 9.5, and the sphere's centre stops one radius before it:
        // 8.3 for the radius 1.2.
        EXPECT_NEAR(hit.distance, 9.5f - radius, 0.01f) << radius;
    }
}

// Queries pick their bodies from lists kept by layer, triggers apart, so each change of layer, of being a trigger, of
// place or of life has to move a body's entry.
TEST(Physics, QueriesFollowAColliderAcrossLayersTriggersAndPlaces) {
    const Ref<Node> box = HitBox("box", {0, 0, 5});
    Collider& collider = *box->GetComponent<Collider>();
    const Ref<Node> other = HitBox("other", {30, 0, 30});
    // Asks by a line of 10 m and by a small overlap at the same place and expects both to agree.
    // The count is compared with 1, so at most one matching body may stand there.
    const auto seen = [](Physics::Filter filter, Vector3 at = {0, 1, 5}) {
        Ref<Collider> found[4];
        const bool ray = Physics::Linecast(at - Vector3(0, 0, 5), at + Vector3(0, 0, 5), filter);
        const int overlaps = Physics::OverlapSphere(at, 0.2f, found, filter);
        EXPECT_EQ(ray, overlaps == 1);
        return ray;
    };
    const Physics::Filter all(LayerMask::All(), Physics::Triggers::Include);
    EXPECT_TRUE(seen(Only("HitBox")));
    // A change of layer or of being a trigger shows in the queries without a sync; the moves below
    // need one.
    box->SetLayer(LayerByName("Environment"));
    EXPECT_FALSE(seen(Only("HitBox")));
    EXPECT_TRUE(seen(Only("Environment")));
    collider.SetTrigger(true);
    EXPECT_FALSE(seen(Only("Environment")));
    EXPECT_TRUE(seen({Only("Environment"), Physics::Triggers::Include}));
    collider.SetTrigger(false);
    box->GetTransform().SetPosition({0, 0, 40});
    Physics::SyncTransforms();
    EXPECT_FALSE(seen(all));
    EXPECT_TRUE(seen(Only("Environment"), {0, 1, 40}));
    // A body at a place that is not a number is taken out of the queries, and has to come back
    // once its position is finite again.
    box->GetTransform().SetPosition({0, NaN, 0});
    Physics::SyncTransforms();
    EXPECT_FALSE(seen(all, {0, 1, 40}));
    box->GetTransform().SetPosition({0, 0, 5});
    Physics::SyncTransforms();
    EXPECT_TRUE(seen(Only("Environment")));
    box->SetActive(false);
    // Changed while inactive, so the new layer has to be the one in which the box appears when it
    // is enabled.
    box->SetLayer(LayerByName("HitBox"));
    EXPECT_FALSE(seen(all));
    box->SetActive(true);
    EXPECT_TRUE(seen(Only("HitBox")));
    EXPECT_TRUE(seen(Only("HitBox"), {30, 1, 30}));
    // Removing one body must take out its own entry and leave that of the box in the same layer,
    // which is asked for last.
    DestroyNow(other);
    EXPECT_FALSE(seen(all, {30, 1, 30}));
    EXPECT_TRUE(seen(Only("HitBox")));
}

TEST(Physics, AColliderCountsAsPartOfTheBodyAboveIt) {
    const Ref<Node> thing = Node::Create("thing");
    const Ref<Node> part = HitBox("part", {});
    part->SetParent(thing);
    const Collider& collider = *part->GetComponent<Collider>();
    // With no Body above it, a collider's own node stands for it. Adding one to the parent changes
    // the answer at once, and removing it changes it back.
    EXPECT_EQ(&collider.BodyNode(), part.Get());
    const Ref<Body> body = thing->AddComponent<Body>();
    EXPECT_EQ(&collider.BodyNode(), thing.Get());
    DestroyNow(body);
    EXPECT_EQ(&collider.BodyNode(), part.Get());
    DestroyNow(thing);
}

TEST(Physics, CapsulesMovedByTheirTransformsEnterAndLeaveATriggerButTheFloorDoesNot) {
    Floor();
    // The zone reaches 3 m from the origin on each axis. The floor lies partly in it, yet must not
    // appear in the log.
    const auto log = Place("zone", "{BoxCollider: {isTrigger: true, size: 6}}")->AddComponent<TouchLog>();
    const Ref<Node> a = HitBox("a", {9, 0, 0}), b = HitBox("b", {-9, 0, 0});
    // Takes the events of one step and empties the log, so that each expectation below covers a
    // single step. No sync is called, as the simulation has to pick up the moved transforms
    // itself.
    const auto step = [&] {
        Physics::Simulate();
        return std::exchange(log->Text, "");
    };
    EXPECT_EQ(step(), "");
    // The capsule's radius is 0.5, so at -3.4 it reaches to -2.9, just inside the zone. At -3.6
    // further down it reaches -3.1 and is out.
    b->GetTransform().SetPosition({-3.4f, 0, 0});
    a->GetTransform().SetPosition({});
    // The capsule "a" comes first although "b" was moved first.
    EXPECT_EQ(step(), "+a+b");
    EXPECT_EQ(step(), "");
    b->GetTransform().SetPosition({-3.6f, 0, 0});
    a->SetActive(false);
    // A collider made inactive inside the zone sends no exit, and counts as entering anew when it
    // is active again.
    EXPECT_EQ(step(), "-b");
    a->SetActive(true);
    EXPECT_EQ(step(), "+a");
}

// The triggers are kept apart from the other colliders, in the order they were enabled, whenever one is made a trigger.
TEST(Physics, AColliderMadeATriggerWhileEnabledTakesItsPlaceAmongTheTriggers) {
    Floor();
    // Not yet a trigger, though enabled before "second". Its place in the order of enabling is
    // what puts it first in the events later on.
    const Ref<Node> first = Place("first", "{BoxCollider: {size: 6}}");
    Place("second", "{BoxCollider: {isTrigger: true, size: 6}}");
    const Ref<Node> a = HitBox("a", {});
    const auto log = a->AddComponent<TouchLog>();
    const auto step = [&] {
        Physics::Simulate();
        return std::exchange(log->Text, "");
    };
    EXPECT_EQ(step(), "+second");
    // Made a trigger around a capsule that is already inside it, it reports the enter at the next
    // step.
    first->GetComponent<Collider>()->SetTrigger(true);
    EXPECT_EQ(step(), "+first");
    a->GetTransform().SetPosition({20, 0, 0});
    EXPECT_EQ(step(), "-first-second");
    a->GetTransform().SetPosition({});
    EXPECT_EQ(step(), "+first+second");
    // When it stops being a trigger, the contact it held ends with an exit.
    first->GetComponent<Collider>()->SetTrigger(false);
    EXPECT_EQ(step(), "-first");
    // While the node is inactive, making its collider a trigger has no effect on the events; the
    // enter comes once it is active.
    first->SetActive(false);
    first->GetComponent<Collider>()->SetTrigger(true);
    EXPECT_EQ(step(), "");
    first->SetActive(true);
    EXPECT_EQ(step(), "+first");
}

TEST(Physics, MoverSlidesAlongAWall) {
    Floor();
    Place("wall", "{position: [3, 0, 0], BoxCollider: {size: [2, 9, 40]}}");
    const auto mover =
        Place("mover", "{position: [0, 0.05, 0], CapsuleMover: {center: [0, 1, 0]}}")->GetComponent<CapsuleMover>();
    Loop::Step();
    mover->Move({4, -1, 4});
    // The wall's face is at x = 2 and the capsule's radius 0.5, so x stops at 1.5 while the whole
    // 4 m along z is kept. The downward part ends on the floor, from 0.05 to 0.
    EXPECT_LT(Distance(mover->GetTransform().Position(), {1.5f, 0, 4}), 0.05f);
    EXPECT_GT(mover->Velocity().z, 0);
}

// Just inside and just outside a surface, near its edges too, and with the line starting inside: what a cheap test of
// the shape settles must agree with the exact one.
TEST(Physics, OverlapsAndLinesAtASurfaceFollowTheExactShape) {
    struct Case {
        const char* yaml;
        Vector3 point, normal, tangent;  // on the surface, in the node's space
    };
    // The second case is a corner of the box, with a normal along its diagonal; the fourth is the
    // tip of the capsule. There a test by bounding boxes would differ from the exact one.
    const Case cases[] = {
        {"{position: [1, 2, 10], rotation: [10, 30, 0], BoxCollider: {size: [4, 2, 1]}}",
         {0, 0, 0.5f},
         {0, 0, 1},
         {1, 0, 0}},
        {"{position: [1, 2, 10], rotation: [10, 30, 0], BoxCollider: {size: [4, 2, 1]}}",
         {2, 1, 0.5f},
         Normalized(Vector3(1, 1, 1)),
         Normalized(Vector3(1, -1, 0))},
        {"{position: [-3, 1, 4], rotation: [0, 20, 90], CapsuleCollider: {}}", {0, 0.2f, 0.5f}, {0, 0, 1}, {0, 1, 0}},
        {"{position: [-3, 1, 4], rotation: [0, 20, 90], CapsuleCollider: {}}", {0, 1, 0}, {0, 1, 0}, {1, 0, 0}},
        {"{position: [2, 0, -5], scale: 2, SphereCollider: {}}", {0, 0, -0.5f}, {0, 0, -1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        const Ref<Node> node = Place(std::to_string(std::hash<std::string>()(c.yaml)), c.yaml);
        const Transform& pose = node->GetTransform();
        const Vector3 point = pose.TransformPoint(c.point);
        const Vector3 normal = Normalized(pose.TransformDirection(c.normal));
        const Vector3 tangent = Normalized(pose.TransformDirection(c.tangent));
        // Negative offsets lie inside the surface, positive ones outside, the closest by 4 mm.
        for (const float offset : {-0.05f, -0.004f, 0.004f, 0.05f}) {
            SCOPED_TRACE(std::string(c.yaml) + " at " + std::to_string(offset));
            Ref<Collider> found[2];
            for (const float radius : {0.15f, 2.0f, 24.0f}) {
                // The centre is moved out by the radius and the offset, so the sphere's nearest
                // point to the surface is at the offset whatever the radius. The count must be 1
                // inside and 0 outside.
                EXPECT_EQ(Physics::OverlapSphere(point + normal * (radius + offset), radius, found), offset < 0);
            }
            // The first line runs along the surface at this depth, with both ends well beyond the
            // shape; the second comes from 3 m outside and ends at this depth.
            const Vector3 across = point + normal * offset;
            EXPECT_EQ(Physics::Linecast(across - tangent * 6.0f, across + tangent * 6.0f), offset < 0);
            EXPECT_EQ(Physics::Linecast(across + normal * 3.0f, across), offset < 0);
        }
        // A line from the middle of a solid shape outwards does not meet that shape.
        EXPECT_FALSE(Physics::Linecast(pose.Position(), point + normal * 3.0f));
        DestroyNow(node);
    }
}

// A mesh is a surface with no inside: a line meets it where it crosses a face, and a line within it meets nothing.
TEST(Physics, LinesMeetAMeshWhereTheyCrossItsSurface) {
    const Ref<Node> node =
        Place("crate", "{position: [1, 1, 2], rotation: [20, 40, 10], MeshCollider: {mesh: {box: [4, 2, 3]}}}");
    const Transform& pose = node->GetTransform();
    const Vector3 half(2, 1, 1.5f);
    // Whether the segment, in the box's space, crosses the surface of the box grown by `by`.
    const auto crosses = [&](Vector3 from, Vector3 to, float by) {
        const Vector3 extent = half + Vector3(by);
        const auto inside = [&](Vector3 point) {
            return std::abs(point.x) <= extent.x && std::abs(point.y) <= extent.y && std::abs(point.z) <= extent.z;
        };
        // Narrows the part of the segment, from 0 to 1, that lies between both faces of every
        // axis. From the centre to (5, 0, 0), the x faces at -2 and 2 give -0.4 and 0.4, so 0 to
        // 0.4 remains and the surface is crossed.
        float enter = 0, leave = 1;
        for (int axis = 0; axis < 3; ++axis) {
            const float along = to[axis] - from[axis];
            // A segment parallel to the faces would divide by zero: it is either outside them for
            // its whole length or not limited by this axis.
            if (along == 0) {
                if (std::abs(from[axis]) > extent[axis]) return false;
                continue;
            }
            const float a = (-extent[axis] - from[axis]) / along, b = (extent[axis] - from[axis]) / along;
            enter = std::max(enter, std::min(a, b));
            leave = std::min(leave, std::max(a, b));
        }
        // With both ends inside, the segment stays inside, as a box is convex, and crosses no
        // face.
        return enter <= leave && !(inside(from) && inside(to));
    };
    Random random(5);
    const auto somewhere = [&](Vector3 reach) {
        return reach * Vector3(random.Range(-1, 1), random.Range(-1, 1), random.Range(-1, 1));
    };
    int met = 0, within = 0;
    for (int i = 0; i < 3000; ++i) {
        // The rounds take turns: from inside the box to anywhere, from inside to inside, and from
        // anywhere to anywhere.
        const Vector3 from = somewhere(i % 3 == 2 ? Vector3(5) : half), to = somewhere(i % 3 == 1 ? half : Vector3(5));
        const bool expected = crosses(from, to, 0);
        // Leaves out lines whose answer would change if the box were 2 cm larger or smaller, where
        // rounding in the pose could decide.
        if (crosses(from, to, 0.02f) != expected || crosses(from, to, -0.02f) != expected) continue;
        const Vector3 start = pose.TransformPoint(from), end = pose.TransformPoint(to);
        RaycastHit hit;
        ASSERT_EQ(Physics::Linecast(start, end), expected) << i;
        // The ray ends where the line does, so both must give the same answer.
        ASSERT_EQ(Physics::Raycast(start, end - start, hit, Distance(start, end)), expected) << i;
        met += expected;
        within += i % 3 == 1;
    }
    EXPECT_GT(met, 800);
    EXPECT_GT(within, 500);
}

// A sweep over the lists of a layer's bodies meets the same bodies at the same points as the broad phase's walk through
// its tree, whatever the order, also where bodies were moved, turned, scaled or made triggers after they were placed.
TEST(Physics, SweepOverTheListsMeetsWhatTheBroadPhaseMeets) {
    using Hit = std::pair<decltype(std::declval<Collider>().InstanceId()), std::array<float, 7>>;
    // Collects every contact that passes its filter, and can pass over those at distance 0, where
    // the sphere already touches a body at the start.
    struct Gather final : Collision::IQuery {
        explicit Gather(Physics::Filter filter) : Filter(filter) {}

        bool Accepts(const Collider& owner) const override {
            return Filter.layers.Contains(owner.GetNode().Layer()) &&
                   (!owner.IsTrigger() || Filter.triggers == Physics::Triggers::Include);
        }
        bool TakesStartContacts() const override { return TakesStart; }
        void Report(const Collision::Contact& contact) override {
            if (!TakesStart && contact.Distance == 0) return;
            Found.push_back({contact.Owner->InstanceId(),
                             {contact.Point.x, contact.Point.y, contact.Point.z, contact.Normal.x, contact.Normal.y,
                              contact.Normal.z, contact.Distance}});
        }
        // Sorts Found itself, not a copy, because the two ways of sweeping may meet the bodies in
        // different orders.
        std::vector<Hit> Sorted() {
            std::ranges::sort(Found);
            return Found;
        }

        Physics::Filter Filter;
        bool TakesStart = true;
        std::vector<Hit> Found;
    };

    Floor();
    Random random(5);
    std::vector<Ref<Node>> nodes;
    // The remainders by 3, 4 and 7 choose the layer, the shape and whether it is a trigger, so the
    // kinds are mixed with each other.
    for (int i = 0; i < 60; ++i) {
        const char* const layer = i % 3 == 0 ? "HitBox" : "Environment";
        const char* const shape = i % 4 == 0   ? "CapsuleCollider: {height: 2, center: [0, 1, 0]"
                                  : i % 4 == 1 ? "SphereCollider: {radius: 0.7"
                                  : i % 4 == 2 ? "MeshCollider: {mesh: {box: [2, 3, 1]}"
                                               : "BoxCollider: {size: [2, 3, 0.5]";
        const std::string rotation = std::to_string(random.Range(0, 90));
        // The shape's text leaves its brace open for this ending to close.
        const std::string trigger = i % 7 == 0 ? ", isTrigger: true}" : "}";
        nodes.push_back(Place("sweep" + std::to_string(i), std::string("{layer: ") + layer + ", rotation: [0, " +
                                                               rotation + ", 0], " + shape + trigger + "}"));
        nodes.back()->GetTransform().SetPosition(
            {random.Range(-20, 20), random.Range(-0.5f, 1), random.Range(-20, 20)});
    }
    Physics::SyncTransforms();
    // Moves and scales every fifth body after the first sync, so that the lists and the tree both
    // have to follow a change and not just a first placing.
    for (int i = 0; i < 60; i += 5) {
        Transform& transform = nodes[size_t(i)]->GetTransform();
        transform.SetPosition(transform.Position() + Vector3(random.Range(-3, 3), 0, random.Range(-3, 3)));
        transform.SetLocalScale(Vector3(random.Range(0.5f, 2)));
    }
    // Number 3 was not a trigger before, so it has to change over to the triggers of its layer.
    nodes[3]->GetComponent<Collider>()->SetTrigger(true);
    Physics::SyncTransforms();

    ColliderSet& set = ColliderSet::Instance();
    int met = 0, metAtStart = 0;
    for (int i = 0; i < 2000; ++i) {
        const Vector3 start(random.Range(-25, 25), random.Range(-0.5f, 3), random.Range(-25, 25));
        const Vector3 end(random.Range(-25, 25), random.Range(-0.5f, 3), random.Range(-25, 25));
        // Every fifth sphere is only 1 cm in radius, almost a ray.
        const float radius = i % 5 == 0 ? 0.01f : random.Range(0.05f, 1.5f);
        const Physics::Filter filter = i % 3 == 0   ? Physics::Filter(Only("Environment"))
                                       : i % 3 == 1 ? Physics::Filter(Only("HitBox"))
                                                    : Physics::Filter(LayerMask::All(), Physics::Triggers::Include);
        const Collision::Shape sphere = Collision::Shape::Sphere(radius);
        // A query that passes over the contacts at the start, as a cast does, is told of all the others.
        Gather walked(filter), listed(filter), ahead(filter);
        ahead.TakesStart = false;
        const Collision::World& world = set.World();
        // The same sweep three times: through the tree, over the candidate list, and over the list
        // without the contacts at the start.
        world.Sweep(sphere, start, Normalized(end - start), Distance(start, end), walked);
        const Collision::Candidates candidates =
            set.CandidatesFor(filter.layers, filter.triggers == Physics::Triggers::Include);
        world.Sweep(sphere, start, Normalized(end - start), Distance(start, end), candidates, listed);
        world.Sweep(sphere, start, Normalized(end - start), Distance(start, end), candidates, ahead);
        ASSERT_EQ(listed.Sorted(), walked.Sorted()) << i;
        // Copied after Sorted has put walked.Found in order. Erasing keeps that order, so the
        // result can be compared directly.
        std::vector<Hit> walkedAhead = walked.Found;
        // Entry 6 of the array is the distance, which is 0 for a body touched at the start.
        std::erase_if(walkedAhead, [](const Hit& hit) { return hit.second[6] == 0; });
        ASSERT_EQ(ahead.Sorted(), walkedAhead) << i;
        met += !walked.Found.empty();
        metAtStart += walkedAhead.size() < walked.Found.size();
    }
    EXPECT_GT(met, 500);
    // Makes sure that enough sweeps began in contact for the third one to differ from the second.
    EXPECT_GT(metAtStart, 100);
}

// The line stops at the first thing it meets, which need not be the nearest.
TEST(Physics, LinecastAgreesWithTheNearestHitAmidManyShapes) {
    Floor();
    Random random(3);
    for (int i = 0; i < 40; ++i) {
        const std::string rotation = std::to_string(random.Range(0, 90));
        const std::string name = "box" + std::to_string(i);
        const char* const layer = i % 3 == 0 ? "HitBox" : "Environment";
        const char* const trigger = i % 7 == 0 ? "true" : "false";
        const Ref<Node> box = Place(name, std::string("{layer: ") + layer + ", rotation: [0, " + rotation +
                                              ", 0], BoxCollider: {isTrigger: " + trigger + ", size: [2, 3, 0.5]}}");
        box->GetTransform().SetPosition({random.Range(-20, 20), 0, random.Range(-20, 20)});
    }
    Place("mesh", "{layer: Environment, position: [0, 0, 0], MeshCollider: {mesh: {box: [4, 4, 4]}}}");
    Physics::SyncTransforms();
    int blocked = 0;
    for (int i = 0; i < 3000; ++i) {
        const Vector3 start(random.Range(-25, 25), random.Range(-0.5f, 3), random.Range(-25, 25));
        const Vector3 end(random.Range(-25, 25), random.Range(-0.5f, 3), random.Range(-25, 25));
        // Every other line asks one layer without triggers, the rest all layers with them, so a
        // line must also pass over what its filter leaves out.
        const Physics::Filter filter = i % 2 ? Physics::Filter(Only("Environment"))
                                             : Physics::Filter(LayerMask::All(), Physics::Triggers::Include);
        RaycastHit hit;
        // The ray looks for the nearest hit and the line for whichever it meets first, but whether
        // there is one at all must be the same.
        const bool expected = Physics::Raycast(start, end - start, hit, Distance(start, end), filter);
        ASSERT_EQ(Physics::Linecast(start, end, filter), expected) << i;
        blocked += expected;
    }
    // Both answers have to be common among the 3000 lines; if nearly all were alike, agreement
    // would show little.
    EXPECT_GT(blocked, 500);
    EXPECT_LT(blocked, 2500);
}

// A line that says it answers either way answers as the line back does: where it starts or ends inside a box or a
// capsule, which a ray does not meet from inside, or grazes a body, it does not say so.
TEST(Physics, ALineThatAnswersEitherWayAnswersAsTheLineBack) {
    Floor();
    Place("box", "{layer: Environment, position: [0, 1, 0], BoxCollider: {size: [2, 2, 2]}}");
    Place("pillar",
          "{layer: Environment, position: [6, 0, 0], CapsuleCollider: {height: 4, radius: 0.5, center: [0, 2, 0]}}");
    Place("crate", "{layer: Environment, position: [-6, 0, 0], MeshCollider: {mesh: {box: [2, 2, 2]}}}");
    Physics::SyncTransforms();
    const LayerMask walls = Only("Environment");
    struct Case {
        Vector3 from, to;
        bool blocked, eitherWay;
    };
    // The box stands from y = 0 to 2. The line at 2.005 passes 5 mm over it and is not blocked,
    // but is too close to claim the same answer for the way back; at 3 it may claim it.
    const Case cases[] = {
        {{0, 1, -5}, {0, 1, 5}, true, true},              // through the box, outside to outside
        {{0, 1, 0}, {0, 1, 5}, false, false},             // out of the box: the line back meets it
        {{0, 1, -5}, {0, 1, 0}, true, false},             // into the box
        {{0, 3, -5}, {0, 3, 5}, false, true},             // well over it
        {{0, 2.005f, -5}, {0, 2.005f, 5}, false, false},  // grazing its top
        {{6, 1, -5}, {6, 1, 5}, true, true},              // through the pillar
        {{6, 1, 0}, {6, 1, 5}, false, false},             // out of the pillar
        {{-6, 0.5f, -5}, {-6, 0.5f, 5}, true, true},      // through the crate
    };
    for (const Case& c : cases) {
        bool eitherWay = false;
        EXPECT_EQ(Physics::Linecast(c.from, c.to, walls, eitherWay), c.blocked)
            << c.from.x << " " << c.from.y << " " << c.from.z;
        EXPECT_EQ(eitherWay, c.eitherWay) << c.from.x << " " << c.from.y << " " << c.from.z;
        // Asking without the flag must not change the answer.
        EXPECT_EQ(Physics::Linecast(c.from, c.to, walls), c.blocked);
    }

    Random random(11);
    for (int i = 0; i < 30; ++i) {
        const char* const shape = i % 3 == 0   ? "CapsuleCollider: {height: 2, center: [0, 1, 0]"
                                  : i % 3 == 1 ? "MeshCollider: {mesh: {box: [2, 3, 1]}"
                                               : "BoxCollider: {size: [3, 3, 0.5]";
        const Ref<Node> node =
            Place("either" + std::to_string(i), "{layer: Environment, rotation: [0, " +
                                                    std::to_string(random.Range(0, 90)) + ", 0], " + shape + "}}");
        // The bodies may overlap one another, and many of the random lines below start or end
        // inside one.
        node->GetTransform().SetPosition({random.Range(-15, 15), random.Range(-0.5f, 1), random.Range(-15, 15)});
    }
    Physics::SyncTransforms();
    int certain = 0, blocked = 0, oneWay = 0;
    constexpr int Lines = 4000;
    for (int i = 0; i < Lines; ++i) {
        const Vector3 from(random.Range(-18, 18), random.Range(0, 3), random.Range(-18, 18));
        const Vector3 to(random.Range(-18, 18), random.Range(0, 3), random.Range(-18, 18));
        bool eitherWay = false;
        const bool there = Physics::Linecast(from, to, walls, eitherWay);
        const bool back = Physics::Linecast(to, from, walls);
        // The claim binds in one direction only: where it is not made, the way back may still give
        // the same answer.
        if (eitherWay) {
            ASSERT_EQ(back, there) << i;
        }
        certain += eitherWay;
        blocked += there;
        oneWay += there != back;
    }
    // Never making the claim would satisfy the check above, so three lines in four have to make
    // it.
    EXPECT_GT(certain, Lines * 3 / 4);
    EXPECT_GT(blocked, Lines / 5);
    // Shows that some lines do answer differently on the way back, so claiming it for every line
    // would be wrong.
    EXPECT_GT(oneWay, 0);
}

// The count of changes moves with every change that a query can see, and only then.
TEST(Physics, ChangesCountWhatQueriesSee) {
    const Ref<Node> wall = Place("wall", "{layer: Environment, BoxCollider: {size: [4, 4, 1]}}");
    Physics::SyncTransforms();
    const uint64_t first = Physics::Changes();
    // A sync with nothing moved must leave the count alone.
    Physics::SyncTransforms();
    EXPECT_EQ(Physics::Changes(), first);
    wall->GetTransform().SetPosition({0, 0, 3});
    // A move counts when it is synced, since that is when queries see it. Making the wall a
    // trigger or inactive counts at once, without a sync.
    Physics::SyncTransforms();
    const uint64_t moved = Physics::Changes();
    EXPECT_NE(moved, first);
    wall->GetComponent<Collider>()->SetTrigger(true);
    EXPECT_NE(Physics::Changes(), moved);
    const uint64_t trigger = Physics::Changes();
    wall->SetActive(false);
    EXPECT_NE(Physics::Changes(), trigger);
}

}
}
