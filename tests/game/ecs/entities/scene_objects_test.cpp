/*
 * Builds scenes from content text and checks which scene objects the manager registers, how it
 * keys their tags, and that clashing tags are refused.
 */
#include <gmock/gmock.h>

#include "game/core/text/hash_utility.h"
#include "game/ecs/entities/scene_objects/scene_object_manager.h"
#include "platform/assets/content.h"
#include "platform/assets/instantiate.h"
#include "tests/support/log_capture.h"

namespace GameCore::SceneObjects {
namespace {

// The argument follows "children:" directly, so it has to open with a newline and an indented
// list, or with a space and a list in brackets.
void PlaceObjects(const std::string& children) {
    Engine::Content::AddText("views/marked", "children:" + children);
    Engine::InstantiateContent("views/marked");
}

TEST(SceneObjects, EachActiveValidObjectIsRegisteredOnce) {
    const Testing::LogCapture log;
    PlaceObjects(R"(
  - {name: A, SceneObject: {id: 1, tags: [Trigger, capture_point]}}
  - {name: B, SceneObject: {id: 2, tags: [trigger]}}
  - {name: Off, active: false, SceneObject: {id: 3}}
  - {name: Bad, SceneObject: {}})");
    SceneObjectManager manager;
    const uint32_t capturePoint = Utility::Cryptography::HashUtility::GetHashKeyCached("capture_point");
    EXPECT_EQ(manager.TagToHash("Capture_Point"), capturePoint);
    manager.CollectAndRegister();
    // Collecting again adds nothing: the count below stays at two, A and B, as Off is inactive and
    // Bad has no id.
    manager.CollectAndRegister();
    EXPECT_EQ(manager.TagToHash("CAPTURE_POINT"), capturePoint);

    SceneObjectData data;
    EXPECT_EQ(manager.GetAllSceneObjects().size(), 2u);
    ASSERT_TRUE(manager.TryGetSceneObjectById(1, data));
    EXPECT_EQ(data.Hashes.at(0), Utility::Cryptography::HashUtility::HashCrc32("trigger"));
    EXPECT_FALSE(manager.TryGetSceneObjectById(3, data));
    EXPECT_TRUE(log.HasWarning("Game object SceneObject:Bad is invalid because SceneObject.Id = 0"));
}

TEST(SceneObjects, TwoTagsWithOneKeyAreAnError) {
    // Both words have the same CRC-32, so the two tags would share one key.
    PlaceObjects(" [{name: A, SceneObject: {id: 1, tags: [plumless, buckeroo]}}]");
    EXPECT_THROW(SceneObjectManager().CollectAndRegister(), Engine::InvalidOperationError);
}

}
}
