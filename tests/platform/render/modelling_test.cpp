/*
 * Builds meshes from short text descriptions and checks the geometry by numbers: volume, bounds,
 * joints and index counts. Modelled loads one description, and Volume reduces the mesh to a single
 * figure that exposes holes and reversed faces. The later tests load a jointed figure and whole
 * model folders, and check when the reduced form of a mesh replaces the full one.
 */
#include <gmock/gmock.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/assets/content.h"
#include "platform/assets/instantiate.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace Engine {
namespace {

// Each call registers its text under a new numbered path, so pieces never share one. The result
// refers into the loaded mesh.
const MeshData& Modelled(const std::string& piece) {
    static int count = 0;
    const std::string path = "models/test_" + std::to_string(++count);
    Content::AddText(path, "{type: Mesh, " + piece + "}");
    return Content::Load<Mesh>(path)->Geometry();
}

// Positive, and the same wherever the mesh stands, only if it is closed and all its faces look outwards.
float Volume(const MeshData& mesh) {
    const std::vector<uint32_t>& indices = mesh.SubMeshes.front().Indices;
    auto corner = [&](size_t i) { return mesh.Vertices[indices[i]].Position; };
    float sum = 0;
    // Each triangle and the origin span a tetrahedron whose signed volume is a sixth of this
    // product. On a closed mesh the parts outside the shape cancel.
    for (size_t i = 0; i < indices.size(); i += 3) sum += Dot(corner(i), Cross(corner(i + 1), corner(i + 2)));
    return sum / 6;
}

TEST(Modelling, EveryShapeIsClosedAndFacesOutwards) {
    // Four sides at radius 1 give a square of area 2, so the cylinder holds 2 × 2 = 4 and the cone
    // 2 × 3 / 3 = 2. A bevel of half the edge leaves an octahedron of 4 / 3. The plate runs
    // clockwise and the profile counterclockwise, yet both must face outwards.
    const std::pair<const char*, float> cases[] = {
        {"box: [1, 2, 3]", 6},
        {"box: [2, 2, 2], bevel: 1", 4.0f / 3},
        {"box: [2, 3, 2], taper: [0, 0]", 4},
        {"wedge: [1, 2, 3]", 3},
        {"cylinder: [1, 2], sides: 4, axis: z", 4},
        {"cone: [1, 3], sides: 4, axis: x", 2},
        {"sphere: 1, sides: 128", 4.19f},
        {"capsule: [1, 3], sides: 128", 7.33f},
        {"ring: [2, 1, 1], sides: 4", 6},
        {"plate: [[0, 0], [0, 2], [1, 2], [1, 1], [2, 1], [2, 0]], thickness: 2", 6},
        {"profile: [[0, 0], [2, 0], [2, 2], [1, 1], [0, 2]], thickness: 1", 3},
        {"hull: [[2, 1, 1, 0], [0, 1, 1, 5]], chamfer: 0.5", 1},
        {"box: [1, 1, 1], mirror: true, repeat: 3, spin: 40", 6},
    };
    for (auto [piece, volume] : cases) {
        EXPECT_NEAR(Volume(Modelled(std::string(piece) + ", at: [3, 2, 1]")), volume, 0.02f) << piece;
    }
}

TEST(Modelling, APieceThatMakesNoSenseIsAnError) {
    for (const char* piece :
         {"box: 1, sphere: 1", "sphere: 1, sides: 2", "box: 1, cell: 8", "plate: [[0, 0], [1, 1]]"}) {
        EXPECT_THROW(Modelled(piece), ContentError) << piece;
    }
}

TEST(Modelling, MirroredPiecesFollowTheJointsOfTheirOwnSide) {
    Content::AddText("views/jointed", R"(
MeshRenderer: {mesh: {box: 1, at: [2, 0, 0], joint: RightArm, mirror: true}}
children: [{name: RightArm, position: [1, 0, 0]}, {name: LeftArm, position: [-1, 0, 0]}])");
    Ref<Node> figure = InstantiateContent("views/jointed");

    // The mirrored box rests at x = -2, one unit outside LeftArm. The turn swings it up to (-1, 1,
    // 0), hence the bounds -1.5 in x and 1.5 in y. Had it followed RightArm, it would still reach
    // x = -2.5.
    figure->Find("LeftArm")->GetTransform().SetLocalEulerAngles({0, 0, -90});

    Bounds bounds = figure->GetComponent<MeshRenderer>()->WorldBounds();
    EXPECT_LT(Distance(bounds.Min(), {-1.5f, -0.5f, -0.5f}), 1e-4f);
    EXPECT_LT(Distance(bounds.Max(), {2.5f, 1.5f, 0.5f}), 1e-4f);
}

TEST(Modelling, EveryModelOfTheGameLoads) {
    std::vector<Ref<Mesh>> meshes = Content::LoadAll<Mesh>("models");
    ASSERT_FALSE(meshes.empty());
    for (const Ref<Mesh>& mesh : meshes) {
        for (const Vertex& vertex : mesh->Geometry().Vertices) ASSERT_TRUE(IsFinite(vertex.Position)) << mesh->Name();
    }
}

// Corners that lost their bevel reach a little further.
bool Holds(const Extent& outer, const Extent& inner) {
    constexpr float Slack = 0.03f;
    return glm::all(glm::lessThanEqual(outer.Min - Slack, inner.Min)) &&
           glm::all(glm::lessThanEqual(inner.Max, outer.Max + Slack));
}

TEST(Modelling, AvatarsHaveALighterDistantFormOnTheSameSkeleton) {
    for (const Ref<Mesh>& mesh : Content::LoadAll<Mesh>("models/avatars")) {
        const MeshData& full = mesh->Geometry();
        const MeshData* distant = mesh->Distant();
        ASSERT_NE(distant, nullptr) << mesh->Name();
        // The boxes below are matched by joint index, which means nothing unless both forms list
        // the same joints.
        ASSERT_EQ(distant->Joints, full.Joints) << mesh->Name();
        EXPECT_LT(distant->SubMeshes[0].Indices.size() * 2, full.SubMeshes[0].Indices.size()) << mesh->Name();
        // A piece that followed another joint would stand outside what that joint holds in the full form.
        for (size_t joint = 0; joint < full.Joints.size(); ++joint) {
            if (distant->JointBoxes[joint].IsEmpty()) continue;
            EXPECT_TRUE(Holds(full.JointBoxes[joint], distant->JointBoxes[joint])) << mesh->Name() << " " << joint;
        }
    }
    Content::AddText("models/test_rigid", "{type: Mesh, box: [1, 2, 1], bevel: 0.1}");
    EXPECT_EQ(Content::Load<Mesh>("models/test_rigid")->Distant(), nullptr);
}

TEST(Modelling, AJointedMeshIsDrawnInItsDistantFormOnlyWhereItLooksSmall) {
    Content::AddText("models/test_figure", "{type: Mesh, pieces: [{box: [0.5, 2, 0.5], bevel: 0.1, joint: Head}]}");
    const Ref<Mesh> figure = Content::Load<Mesh>("models/test_figure");
    ASSERT_NE(figure->Distant(), nullptr);

    Viewpoint eye;
    eye.Projection = glm::perspective(glm::radians(46.0f), 16.0f / 9, 0.1f, 400.0f);
    DrawItem item;
    item.Geometry = &figure->Geometry();
    item.Distant = figure->Distant();
    const std::pair<float, bool> cases[] = {{-40, false}, {5, false}, {15, false}, {25, true}, {80, true}};
    for (auto [distance, distant] : cases) {
        // A box 2 high fills about 2 / (2 × 15 × tan 23°) = 0.16 of the view height at 15 and 0.09
        // at 25, so the switch lies between. The full form at -40 shows that distance alone does
        // not decide.
        item.Box = figure->Geometry().Box.Transformed(Trs({0, 0, distance}, Euler(0, 0, 0), Vector3(1)));
        EXPECT_EQ(AsSeenFrom(item, eye).Geometry, distant ? figure->Distant() : &figure->Geometry()) << distance;
    }
    // The box still stands at 80, where submesh 0 got the distant form, so only the submesh index
    // can bring the full one back.
    item.SubMesh = 1;
    EXPECT_EQ(AsSeenFrom(item, eye).Geometry, &figure->Geometry());
}

}
}
