/*
 * Loads small content files given as text and checks the nodes, components and assets that come of
 * them. AddFort supplies files that build on each other, from an armour asset through two turrets
 * to a scene, and the tests load them, clone them, break them or open them as a scene. Component
 * hooks write to one global list, so a test that reads it has to clear it first. Work put off to a
 * later frame happens only when a test calls Loop::Step.
 */
#include "platform/assets/content.h"

#include <gmock/gmock.h>

#include "platform/assets/instantiate.h"
#include "platform/assets/registry.h"
#include "platform/assets/scene_loading.h"
#include "platform/base/loop.h"
#include "tests/support/log_capture.h"

namespace Engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

enum class Barrel { Short, Long };
ENUM_NAMES(Barrel, Short, Long)

struct Ammo {
    virtual ~Ammo() = default;
    int count = 1;
    STORED_FIELDS(count)
};

// An entry of the ammo list becomes this type when it says "type: HomingAmmo"; one without a type
// becomes a plain Ammo.
struct HomingAmmo : Ammo {
    Ref<Node> seeks;
    STORED_FIELDS_WITH(Ammo, seeks)
};

struct Armour : Asset {
    float thickness = 1;
    Color tint;
    Ref<Armour> next;
    STORED_FIELDS(thickness, tint, next)
};

std::vector<std::string> turretHooks;

struct Turret : Component {
    void OnLoaded() override { turretHooks.push_back("loaded " + Name()); }
    void OnAwake() override { turretHooks.push_back("awake " + Name()); }
    void OnEnable() override { turretHooks.push_back("enable " + Name()); }
    void OnStart() override { turretHooks.push_back("start " + Name()); }

    // Files call this field "range", without the underscore. Its eight bits hold at most 255, so a
    // file that gives 256 is refused.
    uint8_t _range = 5;
    Barrel barrel = Barrel::Short;
    Ref<Transform> muzzle;
    Ref<Armour> armour;
    std::vector<std::shared_ptr<Ammo>> ammo;
    WiredEvent<bool> fired;
    STORED_FIELDS(_range, barrel, muzzle, armour, ammo, fired)
};

REGISTER_TYPE(Armour)
REGISTER_TYPE(Turret)
REGISTER_SUBTYPE(Ammo, HomingAmmo)

void AddFort() {
    // Both variants inherit the tint above them. Each names the other as its next, so loading one
    // has to cope with a circle of references.
    Content::AddText("kit/armour",
                     "type: Armour\ntint: '#ff000080'\neach:\n  light: {next: kit/armour/heavy}\n"
                     "  heavy: {thickness: 3, next: kit/armour/light}");
    // A null range leaves the field at its own default of 5. The armour parameter is put into a
    // path, so "light" becomes kit/armour/light. Children that a user of this file adds go under
    // the slot, Mount.
    Content::AddText("kit/turret", R"(
params: {range: ~, armour: light}
slot: Mount
Turret:
  range: $range
  muzzle: Muzzle
  armour: kit/armour/${armour}
  ammo: [{count: 2}, {type: HomingAmmo, count: 3, seeks: Muzzle}]
  fired: [{target: Muzzle, call: SetActive}]
children:
  - {name: Mount, children: [{name: Muzzle, position: [0, 0, 1]}]}
  - {name: Flag}
)");
    // "turret" is found beside this file, in kit. Its Turret block is merged into the one it
    // builds on, so only the barrel changes there.
    Content::AddText("kit/heavy_turret", "use: turret\nwith: {range: 9, armour: heavy}\nTurret: {barrel: Long}");
    Content::AddText("scenes/Fort", R"(
children:
  - {name: Left, use: kit/turret, without: [Flag], children: [{name: Lamp}]}
  - {name: Right, use: kit/heavy_turret, set: {Muzzle: {position: [0, 0, 2]}}}
)");
}

TEST(Content, NestedUseMergesOverridesAndParameters) {
    AddFort();
    const auto turrets = Content::Load<Node>("scenes/Fort")->GetComponentsInChildren<Turret>();
    ASSERT_EQ(turrets.size(), 2u);
    const Turret &left = *turrets[0], &right = *turrets[1];

    EXPECT_EQ(left._range, 5);
    EXPECT_FALSE(left.GetNode().Find("Flag"));
    EXPECT_TRUE(left.GetNode().Find("Mount/Lamp"));
    EXPECT_EQ(right._range, 9);
    EXPECT_EQ(right.barrel, Barrel::Long);
    EXPECT_EQ(right.muzzle->LocalPosition(), Vector3(0, 0, 2));
    EXPECT_EQ(right.armour->thickness, 3);
    // The heavy variant states no tint of its own, so this is the one given for the whole file.
    EXPECT_EQ(right.armour->tint.ToHexRgba(), "FF000080");
    // Both turrets come to the same light armour object: the left by its default parameter, the
    // right through the heavy one's next.
    EXPECT_EQ(right.armour->next, left.armour);
}

TEST(Content, CloneRemapsInnerReferencesAndSharesAssets) {
    AddFort();
    const Ref<Turret> original = Content::Load<Turret>("kit/heavy_turret");
    turretHooks.clear();
    const Ref<Turret> copy = Instantiate(*original);
    EXPECT_THAT(turretHooks, ElementsAre("loaded heavy_turret", "awake heavy_turret", "enable heavy_turret"));
    // OnStart is not part of Instantiate: it waits for the next step of the loop.
    Loop::Step();
    EXPECT_EQ(turretHooks.back(), "start heavy_turret");

    const Ref<Node> muzzle = copy->GetNode().Find("Muzzle");
    EXPECT_EQ(&copy->muzzle->GetNode(), muzzle.Get());
    EXPECT_EQ(dynamic_cast<HomingAmmo&>(*copy->ammo[1]).seeks, muzzle);
    EXPECT_EQ(copy->armour, original->armour);

    // The wired call must go to the copy's own muzzle and leave the original's active.
    copy->fired(false);
    EXPECT_FALSE(muzzle->ActiveSelf());
    EXPECT_TRUE(original->muzzle->GetNode().ActiveSelf());
}

TEST(Content, BrokenFilesNameFileAndLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"name: a\nchildren: [\n", "content/bad.yaml:3"},
        {"name: a\nCannon: {}", "content/bad.yaml:2: unknown type 'Cannon'"},
        {"Turret:\n  barrel: Long\n  reach: 1", "content/bad.yaml:3: Turret has no field 'reach'"},
        {"Turret:\n  range: 256", "content/bad.yaml:2: the number 256 is out of range"},
        {"Turret:\n  muzzle: Nowhere", "content/bad.yaml:2: there is no node 'Nowhere'"},
        {"Turret:\n  armour: kit/none", "content/bad.yaml:2: there is no content 'kit/none'"},
        {"use: kit/turret\nwith: {colour: 1}", "content/bad.yaml:2: kit/turret has no parameter 'colour'"},
        {"children:\n  - use: loop", "content/loop.yaml:1: these files use each other: bad -> loop -> bad"},
    };
    AddFort();
    Content::AddText("loop", "use: bad");
    for (const auto& [yaml, message] : cases) {
        const auto load = [text = yaml] {
            Content::AddText("bad", text);
            Content::LoadAsset("bad");
        };
        EXPECT_THAT(load, testing::ThrowsMessage<ContentError>(HasSubstr(message)));
    }
}

TEST(Content, SingleLoadReplacesScenesButAFailedOneLeavesThem) {
    AddFort();
    const Ref<Node> old = Node::Create("Old"), kept = Node::Create("Kept");
    KeepAcrossScenes(*kept);

    Testing::LogCapture log;
    const auto missing = LoadSceneAsync("Nowhere");
    Loop::Step();
    EXPECT_TRUE(missing.Failed());
    EXPECT_TRUE(log.HasError("no scene 'Nowhere'"));
    EXPECT_TRUE(old);

    const auto load = LoadSceneAsync("Fort");
    EXPECT_FALSE(load.IsDone());
    // One step both removes the old scene and brings in the new one; until then the load is not
    // done.
    Loop::Step();
    EXPECT_FALSE(old);
    EXPECT_TRUE(kept);
    EXPECT_EQ(Scene::Active(), load.Result());
    EXPECT_EQ(FindComponents<Turret>().size(), 2u);
}

}
}
