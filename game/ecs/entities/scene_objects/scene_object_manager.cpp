/*
 * Gathers the SceneObject components of the scenes into plain data records and keeps the maps
 * between tags and their hash keys. A collection can be repeated, because objects already taken in
 * are skipped. Registering an object registers its tags first, so that its record can carry their
 * keys. Two different tags with the same key end the registration with an exception, since systems
 * tell tags apart by key alone.
 */
#include "game/ecs/entities/scene_objects/scene_object_manager.h"

#include <algorithm>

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

bool SceneObjectManager::TagComparer::operator()(std::string_view a, std::string_view b) const {
    // Folds only A to Z, so "Door" and "dOOR" are the same map key, while letters outside ASCII
    // are compared as they stand.
    const auto folded = [](char letter) { return letter >= 'A' && letter <= 'Z' ? letter - 'A' + 'a' : letter; };
    return std::ranges::lexicographical_compare(a, b, {}, folded, folded);
}

uint32_t SceneObjectManager::TagToHash(const std::string& tag) const {
    const auto known = _tagToHash.find(tag);
    return known != _tagToHash.end() ? known->second : ConvertTagToHash(tag);
}

void SceneObjectManager::CollectAndRegister() {
    for (const Engine::Ref<SceneObject>& object : Engine::FindComponents<SceneObject>()) {
        // Tested before the insert, so an object with id 0 is not remembered and is reported again
        // by each later collection.
        if (object->Id() == 0) {
            Logging::DebugLog::WarningFormat(Logging::LogCtg::Content,
                                             "Game object {0}:{1} is invalid because {2}.{3} = 0", "SceneObject",
                                             object->Name(), "SceneObject", "Id");
        } else if (_sceneObjects.insert(object).second) {
            Register(object);
        }
    }
}

bool SceneObjectManager::TryGetSceneObjectById(int id, SceneObjectData& data) const {
    // A linear search in order of registration. On a miss `data` is still overwritten, with a
    // default record whose Id is 0.
    const auto found = std::ranges::find(_sceneObjectsData, id, &SceneObjectData::Id);
    data = found == _sceneObjectsData.end() ? SceneObjectData() : *found;
    return found != _sceneObjectsData.end();
}

void SceneObjectManager::Register(const Engine::Ref<SceneObject>& object) {
    std::vector<uint32_t> hashes;
    for (const std::string& tag : object->Tags()) {
        const uint32_t hash = RegisterTag(tag);
        // Pushed once for each tag in turn, which keeps Hashes parallel to Tags.
        hashes.push_back(hash);
        _tagToObjects[hash].push_back(object);
    }
    _sceneObjectsData.push_back({object->Id(), object->GetNode(), object->Tags(), std::move(hashes)});
}

uint32_t SceneObjectManager::RegisterTag(const std::string& tag) {
    // The lookup ignores case, so "Door" after "door" gets the existing key here and does not
    // reach the clash check below, which would throw.
    if (const auto known = _tagToHash.find(tag); known != _tagToHash.end()) return known->second;
    const std::string lowered = Engine::ToLower(tag);
    const uint32_t hash = ConvertTagToHash(lowered);
    if (const auto other = _hashToTag.find(hash); other != _hashToTag.end()) {
        throw Engine::InvalidOperationError("Hast tag \"" + lowered + "\" is duplicates already exists tag \"" +
                                            other->second + "\"");
    }
    _tagToHash.emplace(lowered, hash);
    _hashToTag.emplace(hash, lowered);
    return hash;
}

}
