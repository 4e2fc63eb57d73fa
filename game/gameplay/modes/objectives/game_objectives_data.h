// The table of objectives, by the tag of their scene object.
#pragma once

#include <string>

#include "game/settings/data/resources_data_base.h"
#include "platform/base/enum_names.h"

namespace GameCore::GameObjectivesSystem {

enum class ObjectiveType : int32_t { CapturePoint = 0, MovePayload = 1 };
// This list repeats the enumerators by hand, so a new objective type has to be added here as well.
ENUM_NAMES(ObjectiveType, CapturePoint, MovePayload)

class GameObjectiveInfo {
public:
    STORED_FIELDS(_objectiveType, _name, _maxObjectiveValue, _pointsPerValue, _valueIncrementPerSecond,
                  _valueDecrementPerSecond, _minPlayersForActivate)

    GameObjectivesSystem::ObjectiveType ObjectiveType() const { return _objectiveType; }
    const std::string& Name() const { return _name; }
    // For a capture point, the seconds of lead that capture it.
    float MaxObjectiveValue() const { return _maxObjectiveValue; }
    float ValueIncrementPerSecond() const { return _valueIncrementPerSecond; }
    float ValueDecrementPerSecond() const { return _valueDecrementPerSecond; }
    int MinPlayersForActivate() const { return _minPlayersForActivate; }
    float PointsPerValue() const { return _pointsPerValue; }

private:
    // The type is qualified because the accessor ObjectiveType() hides the enum's name inside this
    // class.
    GameObjectivesSystem::ObjectiveType _objectiveType = GameObjectivesSystem::ObjectiveType::CapturePoint;
    std::string _name;
    // These defaults describe a capture point that needs 100 seconds of lead.
    float _maxObjectiveValue = 100;
    float _pointsPerValue = 1;
    float _valueIncrementPerSecond = 1;
    float _valueDecrementPerSecond = 1;
    int _minPlayersForActivate = 1;
};

class GameObjectivesData final : public ResourcesSystem::ResourcesDataBase<std::string, GameObjectiveInfo> {
public:
    STORED_FIELDS_WITH(ResourcesDataBase, _fallbackInfo)

    const GameObjectiveInfo& GetInfo(const std::string& key) const {
        // An unknown key isn't an error: the caller gets the fallback entry and can't tell it from
        // a real one. The reference points into this table, so it mustn't outlive it.
        const GameObjectiveInfo* info = Find(key);
        return info ? *info : _fallbackInfo;
    }

private:
    // It is among the stored fields, so a table can bring its own fallback. Otherwise the defaults
    // of GameObjectiveInfo apply, with an empty name.
    GameObjectiveInfo _fallbackInfo;
};

struct ObjectivesConstructInfo {
    bool PlaceInScene = false;
    uint16_t SceneObjectId = 0;
};

}
