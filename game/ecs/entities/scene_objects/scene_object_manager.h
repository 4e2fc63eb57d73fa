// The objects of a map that become entities. A level designer marks them with an id and tags; the systems tell what to
// build by the tags' keys, which are the usual hash keys of their names.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "game/ecs/entities/scene_objects/scene_object_data.h"
#include "platform/scene/node.h"

namespace GameCore::SceneObjects {

class SceneObject : public Engine::Component {
public:
    // Unique within the map; 0 is invalid.
    uint16_t Id() const { return _id; }
    const std::vector<std::string>& Tags() const { return _tags; }

    STORED_FIELDS(_id, _tags)

private:
    uint16_t _id = 0;
    std::vector<std::string> _tags;
};

struct SceneObjectConstructInfo {
    bool PlaceInScene = false;
    uint16_t SceneObjectId = 0;
};

class ISceneObjectManager {
public:
    virtual ~ISceneObjectManager() = default;

    // Takes in the active objects of the loaded scenes that it has not seen yet.
    virtual void CollectAndRegister() = 0;
    virtual uint32_t TagToHash(const std::string& tag) const = 0;
    virtual std::vector<SceneObjectData> GetAllSceneObjects() const = 0;
    virtual bool TryGetSceneObjectById(int id, SceneObjectData& data) const = 0;
};

class SceneObjectManager final : public ISceneObjectManager {
public:
    static uint32_t ConvertTagToHash(const std::string& tag);

    void CollectAndRegister() override;
    // The registered key, or for a tag never seen the key that it would get; registers nothing.
    uint32_t TagToHash(const std::string& tag) const override;
    std::vector<SceneObjectData> GetAllSceneObjects() const override { return _sceneObjectsData; }
    bool TryGetSceneObjectById(int id, SceneObjectData& data) const override;

private:
    void Register(const Engine::Ref<SceneObject>& object);
    uint32_t RegisterTag(const std::string& tag);

    struct TagComparer {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };

    std::unordered_set<Engine::Ref<SceneObject>> _sceneObjects;
    std::vector<SceneObjectData> _sceneObjectsData;
    std::map<uint32_t, std::vector<Engine::Ref<SceneObject>>> _tagToObjects;  // in order of registration
    std::map<std::string, uint32_t, TagComparer> _tagToHash;                  // ignoring case
    std::map<uint32_t, std::string> _hashToTag;                               // in lower case
};

}
