#include "game/ecs/entities/scene_objects/scene_object_manager.h"

#include "game/core/logging/debug_log.h"
#include "game/core/text/hash_utility.h"
#include "platform/assets/registry.h"
#include "platform/base/text.h"
#include "platform/scene/scene.h"

namespace GameCore::SceneObjects {

REGISTER_TYPE(SceneObject)

uint32_t SceneObjectManager::ConvertTagToHash(const std::string& tag) {
    return Utility::Cryptography::HashUtility::GetHashKeyCached(tag);
}

void SceneObjectManager::CollectAndRegister() {
    for (const Engine::Ref<SceneObject>& object : Engine::FindComponents<SceneObject>()) {
        if (object->Id() == 0) {
            Logging::DebugLog::WarningFormat(Logging::LogCtg::Content,
                                             "Game object {0}:{1} is invalid because {2}.{3} = 0", "SceneObject",
                                             object->Name(), "SceneObject", "Id");
        } else if (_sceneObjects.insert(object).second) {
            Register(*object);
        }
    }
}

bool SceneObjectManager::TryGetSceneObjectById(int id, SceneObjectData& data) const {
    const auto found = std::ranges::find(_sceneObjectsData, id, &SceneObjectData::Id);
    data = found == _sceneObjectsData.end() ? SceneObjectData() : *found;
    return found != _sceneObjectsData.end();
}

void SceneObjectManager::Register(const SceneObject& object) {
    std::vector<uint32_t> hashes;
    for (const std::string& tag : object.Tags()) hashes.push_back(RegisterTag(tag));
    _sceneObjectsData.push_back({object.Id(), object.GetNode(), object.Tags(), std::move(hashes)});
}

uint32_t SceneObjectManager::RegisterTag(const std::string& tag) {
    const std::string lowered = Engine::ToLower(tag);
    const auto& [hash, known] = *_hashToTag.try_emplace(ConvertTagToHash(tag), lowered).first;
    if (known != lowered) {
        throw Engine::InvalidOperationError("Hast tag \"" + lowered + "\" is duplicates already exists tag \"" + known +
                                            "\"");
    }
    return hash;
}

}
