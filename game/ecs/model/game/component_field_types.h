// The types that Game components hold. Nearly all match code sees this header, so whatever can be is only declared.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/ecs/entities/scene_objects/scene_object_data.h"
#include "game/ecs/model/listeners.h"
#include "game/gameplay/bots/navigation/recast_types.h"
#include "game/network/core/user_id.h"
#include "game/settings/data/item_id.h"
#include "platform/base/maths.h"
#include "platform/base/tracked.h"
#include "platform/ecs/handle.h"

// clang-format off
namespace Engine { class Material; class Transform; }
namespace Common::Items { class IAvatarItem; class IWeaponItem; }
namespace Utility::Flow::Schedulers { template <class T> class ITimeDequeOf; template <class T> class TimeDeque; }
namespace Utility::Networking { template <class TValue> class IInterpolator; }
namespace Utility::Structures::DynamicValues { class DynamicValue; }
namespace Entities::Components::Common::WorldTransforms::Remote { class TransformSnapshot; }
namespace GameCore::Ai { template <class TEntity> class IAiBrain; }
namespace GameCore::Entities::Characters::Physic { class EntityHitBox; }
namespace GameCore::Entities::LifeCircle { struct UserDamage; }
namespace GameCore::Entities::Shooting { struct ShootingData; }
namespace GameCore::Entities::Views { class IAnimateComponent; class IIkSolverComponent; class IView; }
namespace GameCore::Entities::Views::Components::TransformTrackers { class IBoneTracker; }
namespace GameCore::GameObjectivesSystem::CapturePoint { template <class TEntity> class CapturePointObjectiveBase; }
namespace GameCore::GameSettings::GameQuality { enum class RenderQualityLevel : std::uint8_t; }
namespace GameCore::Items::ItemLogic { class IItemLogic; }
namespace GameLayer::HighlightsManagement { enum class HighlightCategory : std::uint16_t; }

namespace GameCore::InteractionSystem {
// The entity type stays a parameter because game_entity.h includes this header before it defines
// GameEntity. A field may hold a pointer to an instantiation, but calling a member needs the full
// definition.
template <class TEntity> class IInteractive;
// No relation to IInteractive is visible from here, so converting between pointers to the two
// needs their definitions.
template <class TEntity> class IInteractiveView;
namespace InterestManagement { template <class TEntity> class InterestGroup; template <class TEntity> class InterestManager; }
namespace EntitiesInteraction { template <class TEntity> class IEntityInteractionManager; }
namespace EntitiesInteraction::Triggers {
// A shared_ptr to an incomplete class can be copied and destroyed, since its deleter is fixed when
// it first takes the object. A unique_ptr with the default deleter would need the full class
// wherever the component is destroyed.
template <class TEntity> class IEntityTargetingManager;
// The parameter list must match the definition's: a second parameter added there must be added
// here too, or the two conflict.
template <class TEntity> class TriggerEntriesCollectorBase;
// The namespace must match as well. Declared in another one, this would quietly be a different
// template that is never defined.
template <class TEntity> class TriggerSensorBase;
namespace UserTimeRecorder { class UserTimeTriggerRecorder; }
}
}
// clang-format on
