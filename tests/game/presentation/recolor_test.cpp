/*
 * Checks how renderers get their colours out of shared textures: first the packing of rectangles
 * into a space that grows, then controllers that colour one renderer each, then groups that
 * several renters share. A controller's SetColor shows in the material after the next Loop::Step,
 * so those tests step before they look. Colours are read back through AlbedoAt, which follows the
 * material's texture scale and offset to the block. Tests of controllers open an offscreen Window
 * first, because a controller colours nothing without one.
 */
#include <gmock/gmock.h>

#include "game/presentation/recolor/dynamic_recolor_controller.h"
#include "game/presentation/recolor/recolor_scene_root.h"
#include "platform/assets/content.h"
#include "platform/assets/instantiate.h"
#include "platform/base/loop.h"
#include "platform/render/mesh_renderer.h"
#include "platform/window/window.h"
#include "tests/support/log_capture.h"

namespace Utility::Graphics::Recolor {
namespace {

using namespace Engine;
using Provider = RecolorMaterialProvider;

// What the shader finds in a cell of a 4 x 2 block; cells beyond it are its border.
Color AlbedoAt(const Material& material, Vector2 cell) {
    const PropertyId map = Provider::AlbedoTexProperty;
    const Texture& texture = *material.Properties().GetTexture(map);
    // The half cell puts the sample in the middle of a cell, away from its edges: cell (3, 1)
    // gives (0.875, 0.75) within the block, while (-1, -1) gives (-0.125, -0.25), just outside it.
    // Scale and offset then carry that into the whole texture.
    const Vector2 uv = (cell + 0.5f) / Vector2(4, 2) * material.TextureScale(map) + material.TextureOffset(map);
    const Vector2Int texel = uv * Vector2(texture.Size());
    return texture.GetPixel(texel.x, texel.y);
}

// Neighbouring levels differ by 1/255 in red, so each level from 0 to 255 is a colour of its own.
// Thirty items of eight cells use 0 to 239 and stay within that.
Color Shade(int level) { return {static_cast<float>(level) / 255, 0, 1}; }

TEST(Partitioner, PacksGrowsAroundItsBlocksAndMergesBack) {
    TexturePartitioner space({16, 16});
    // The result of TryTakePart is dropped on purpose: a block that does not fit leaves the
    // rectangle as constructed, and that empty value is what the 16 x 16 request is compared with.
    const auto take = [&](Vector2Int size) {
        RectInt rect;
        space.TryTakePart(size, rect);
        return rect;
    };
    // Braces evaluate from left to right, so the places are predictable. 10 + 6 fills the width of
    // 16, and the third block has to start a new row at y = 4.
    std::vector blocks{take({10, 4}), take({6, 4}), take({6, 4})};
    EXPECT_THAT(blocks, testing::ElementsAre(RectInt{0, 0, 10, 4}, RectInt{10, 0, 6, 4}, RectInt{0, 4, 6, 4}));
    EXPECT_EQ(take({16, 16}), RectInt());
    // The height is 3 where 4 was handed out; a part is taken back only as exactly the rectangle
    // that was given.
    EXPECT_FALSE(space.GivePart({0, 0, 10, 3}));

    // Growing keeps the three blocks where they are. The new right half takes 16 x 32, and the 16
    // x 16 goes under the old square.
    space.Resize({32, 32});
    blocks.insert(blocks.end(), {take({16, 32}), take({16, 16})});
    EXPECT_EQ(blocks[3], (RectInt{16, 0, 16, 32}));
    EXPECT_EQ(blocks[4], (RectInt{0, 16, 16, 16}));

    for (const RectInt& block : blocks) EXPECT_TRUE(space.GivePart(block));
    // A request for the whole space can succeed only if the returned parts have been joined into
    // one free rectangle again.
    EXPECT_EQ(take({32, 32}), (RectInt{0, 0, 32, 32}));
}

TEST(Recolor, ItemsKeepTheirColoursWhenTheAtlasGrows) {
    const Window window({WindowMode::Offscreen, {64, 64}, "", false});
    std::vector<Ref<MeshRenderer>> items;
    for (int item = 0; item < 30; ++item) {
        const Ref<Node> node = Node::Create();
        items.push_back(node->AddComponent<MeshRenderer>());
        const auto controller = node->AddComponent<DynamicRecolorController>();
        for (uint8_t cell = 0; cell < 8; ++cell) controller->SetColor(cell, Shade(item * 8 + cell));
        // A step after each item colours it before the next one exists, so later growth has to
        // carry over blocks that are already in use.
        Loop::Step();
    }

    // The eight cells of 30 items are 240 texels before any border is counted. A width above 16
    // proves that the texture did grow, without which the checks below would show nothing.
    EXPECT_GT(items[0]->GetMaterial()->Properties().GetTexture(Provider::AlbedoTexProperty)->Width(), 16);
    for (int item = 0; item < 30; ++item) {
        const Material& material = *items[item]->GetMaterial();
        for (int cell = 0; cell < 8; ++cell)
            ASSERT_EQ(AlbedoAt(material, {cell % 4, cell / 4}), Shade(item * 8 + cell));
        // The border repeats the opposite side of the block, as a tiled texture would: (-1, -1)
        // wraps to cell (3, 1), which is index 1 * 4 + 3 = 7.
        ASSERT_EQ(AlbedoAt(material, {-1, -1}), Shade(item * 8 + 7));
    }
}

// Only a changed controller is visited after the late updates: each frame's changes arrive, a controller switched off
// meanwhile is passed over until it is on again, and one destroyed meanwhile is let go.
TEST(Recolor, EachFramesChangesArriveAfterTheLateUpdates) {
    const Window window({WindowMode::Offscreen, {64, 64}, "", false});
    const Ref<Node> node = Node::Create();
    const Ref<MeshRenderer> item = node->AddComponent<MeshRenderer>();
    const auto controller = node->AddComponent<DynamicRecolorController>();
    for (int frame = 1; frame <= 3; ++frame) {
        controller->SetColor(2, Shade(frame));
        // Two colours for one cell in the same frame: the later one must win.
        controller->SetColor(2, Shade(frame + 10));
        Loop::Step();
        ASSERT_EQ(AlbedoAt(*item->GetMaterial(), {2, 0}), Shade(frame + 10));
    }

    controller->SetColor(2, Shade(40));
    controller->SetEnabled(false);
    Loop::Step();
    controller->SetEnabled(true);
    controller->SetColor(3, Shade(50));
    Loop::Step();
    EXPECT_EQ(AlbedoAt(*item->GetMaterial(), {3, 0}), Shade(50));

    const Ref<Node> gone = Node::Create();
    gone->AddComponent<MeshRenderer>();
    gone->AddComponent<DynamicRecolorController>()->SetColor(1, Shade(60));
    DestroyNow(gone);
    // No expectation follows, as the step itself is the check: it must get past a controller that
    // was changed and then destroyed.
    Loop::Step();
}

// Only a picture shows the colours: while nothing is drawn a controller takes no group and leaves its renderer's
// material as it was, and its next colour once there is a graphics device colours it as any other.
TEST(Recolor, NothingIsColouredWhileNothingIsDrawn) {
    RecolorManager& manager = Provider::Instance();
    const Ref<Node> node = Node::Create();
    const Ref<MeshRenderer> item = node->AddComponent<MeshRenderer>();
    const Ref<Material> own = item->GetMaterial();
    const auto controller = node->AddComponent<DynamicRecolorController>();
    controller->SetColor(2, Shade(30));
    Loop::Step();
    EXPECT_EQ(item->GetMaterial(), own);
    Ref<Material> grouped;
    // A renter is known by an address, so the value of the variable does not matter. The
    // controller's own group would be filed under its instance id as text.
    const int probe = 0;
    EXPECT_FALSE(manager.TryGetColoredGroup(std::to_string(controller->InstanceId()), grouped, &probe));

    const Window window({WindowMode::Offscreen, {64, 64}, "", false});
    controller->SetColor(2, Shade(40));
    Loop::Step();
    ASSERT_NE(item->GetMaterial(), own);
    EXPECT_EQ(AlbedoAt(*item->GetMaterial(), {2, 0}), Shade(40));
}

TEST(Recolor, AGroupKeepsSharedKeywordsAndGoesWithItsLastRenter) {
    RecolorManager& manager = Provider::Instance();
    const std::vector colors(4, Color::Red());
    // Two variables give two addresses and so two renters of group 7; the same address cannot rent
    // twice.
    const int first = 0, second = 0;
    Ref<Material> material;
    ASSERT_TRUE(manager.TryCreateColoredGroup(7));
    ASSERT_TRUE(manager.TryGetColoredGroup(7, material, &first));
    EXPECT_FALSE(manager.TryGetColoredGroup(7, material, &first));
    ASSERT_TRUE(manager.TryGetColoredGroup(7, material, &second));

    manager.SetLayerColors(7, Provider::AlbedoGroupId, {2, 2}, colors);
    manager.SetLayerColors(7, Provider::AlphaGroupId, {2, 2}, colors);
    // Both channels rely on one keyword. Resetting alpha must leave it on, because albedo still
    // has its colours.
    manager.ResetLayerColors(7, Provider::AlphaGroupId);
    EXPECT_THAT(material->Keywords(), testing::ElementsAre("_ClippingMapEnabled"));

    manager.TryRemoveColoredGroup(7, &first);
    // Each removal is followed by a step before the look at the material, whose reference turns
    // false once the object is gone. With one renter left it must still hold.
    Loop::Step();
    EXPECT_TRUE(material);
    manager.TryRemoveColoredGroup(7, &second);
    Loop::Step();
    EXPECT_FALSE(material);
}

// A scene with one defined group, walls, rented by A and B, and with C asking for doors, which
// does not exist. The emission colours of walls have an aspect for which no block is found.
class NamedGroups : public testing::Test {
protected:
    NamedGroups() {
        Content::AddText("views/painted", R"(
RecolorSceneRoot:
  groupsContainer:
    Groups:
      walls: {AlbedoColors: ["#F00", "#0F0"], AlbedoAspect: 1, EmissionColors: ["#00F"], EmissionAspect: 0.1}
children:
  - {name: A, MeshRenderer: {}, RecolorController: {coloredGroupName: walls}}
  - {name: B, MeshRenderer: {}, RecolorController: {coloredGroupName: walls}}
  - {name: C, MeshRenderer: {}, RecolorController: {coloredGroupName: doors}})");
        _scene = InstantiateContent("views/painted");
    }

    Ref<Material> MaterialOf(const char* name) const {
        return _scene->Find(name)->GetComponent<MeshRenderer>()->GetMaterial();
    }

    // Members are built before the constructor's body runs, so the log already listens when the
    // scene is instantiated and catches the warnings of that moment.
    Testing::LogCapture _log;
    Ref<Node> _scene;
};

TEST_F(NamedGroups, ShareAMaterialAndSkipAChannelWithoutABlock) {
    EXPECT_EQ(MaterialOf("A"), MaterialOf("B"));
    // Cell (3, 0) lies at 0.875 of the width, in the right one of two columns, and so shows the
    // second colour.
    EXPECT_EQ(AlbedoAt(*MaterialOf("A"), {3, 0}), Color::Green());
    EXPECT_FALSE(MaterialOf("A")->Properties().GetTexture(Provider::EmissionTexProperty));
    EXPECT_TRUE(_log.HasWarning("group walls is skipped"));

    // Switching the root off takes the groups away, and their renters are left without a material.
    RecolorSceneRoot::Root()->SetEnabled(false);
    EXPECT_FALSE(MaterialOf("B"));
}

TEST_F(NamedGroups, AFailedRentIsTriedAgainOnEnabling) {
    EXPECT_TRUE(_log.HasWarning("Can`t get recolor material for key doors"));
    // Creating the missing group does not reach C by itself; C asks again when it is switched off
    // and on.
    RecolorSceneRoot::Root()->CopyGroupValues("walls", "doors");
    _scene->Find("C")->SetActive(false);
    _scene->Find("C")->SetActive(true);
    EXPECT_EQ(AlbedoAt(*MaterialOf("C"), {0, 0}), Color::Red());
}

}
}
