#pragma once

#include <cstdint>

#include "game/core/config/config.h"
#include "game/gameplay/combat/equipment/i_equipment_manager.h"
#include "game/network/core/user_id.h"

// The services that match systems are given, under their short names.
// clang-format off
namespace GameCore::Ai { template <class> class IAiManager; template <class> class IBrainProvider; }
namespace GameCore::AudioSystem { class IAudioListenerProvider; }
namespace GameCore::Cameras::Interfaces { class IGameCamera; }
namespace GameCore::DamageManagement { template <class> class IDamageManager; }
namespace GameCore::DataContexts::ResourceManagement { class IResourcesDataContext; }
namespace GameCore::DataContexts::SessionEquipment { class ISessionEquipmentProvider; }
namespace GameCore::DecalSystem { class IDecalManager; }
namespace GameCore::Entities::Characters::Physic { class CharacterHitBoxPool; }
namespace GameCore::Entities::DynamicObjects { template <class> class IDynamicManager; }
namespace GameCore::Entities::LifeCircle { template <class> class IEntityDeathRegistry; }
namespace GameCore::Entities::Management { template <class> class IUserEntitiesManager; }
namespace GameCore::Entities::Network::Factories { template <class> class IEntityFactory; }
namespace GameCore::Entities::Network::Factories::Registry { template <class> class IEntityRegistry; }
namespace GameCore::Entities::Shooting { class IShootingManager; }
namespace GameCore::Entities::Views { class IEntityViewFactory; class IView; }
namespace GameCore::GameObjectivesSystem { template <class> class ICapturePointManager; }
namespace GameCore::GameSettings { class IGameSettingsManager; }
namespace GameCore::InventorySystem { template <class> class IInventoryManager; }
namespace GameCore::Network::NetworkTime { class INetworkTimeManager; }
namespace GameCore::Network::Sessions::Interfaces { class IBotManager; class ISessionController; }
namespace GameCore::SceneObjects { class ISceneObjectManager; }
namespace GameLayer::AudioSystem { class IAudioPlayerProvider; }
namespace GameLayer::HighlightsManagement { class EntityHighlightManager; }
namespace GameLayer::Interaction { class InteractionManager; }
// clang-format on

namespace Entities::EntitySystems {

using GameCore::Ai::IAiManager;
using GameCore::Ai::IBrainProvider;
using GameCore::AudioSystem::IAudioListenerProvider;
using GameCore::Cameras::Interfaces::IGameCamera;
using GameCore::Configuration::Config;
using GameCore::DamageManagement::IDamageManager;
using GameCore::DataContexts::ResourceManagement::IResourcesDataContext;
using GameCore::DataContexts::SessionEquipment::ISessionEquipmentProvider;
using GameCore::DecalSystem::IDecalManager;
using GameCore::Entities::Characters::Physic::CharacterHitBoxPool;
using GameCore::Entities::DynamicObjects::IDynamicManager;
using GameCore::Entities::LifeCircle::IEntityDeathRegistry;
using GameCore::Entities::Management::IUserEntitiesManager;
using GameCore::Entities::Network::Factories::IEntityFactory;
using GameCore::Entities::Network::Factories::Registry::IEntityRegistry;
using GameCore::Entities::Shooting::IShootingManager;
using GameCore::Entities::Views::IEntityViewFactory;
using GameCore::Entities::Views::IView;
using GameCore::EquipmentSystem::IEquipmentManager;
using GameCore::GameObjectivesSystem::ICapturePointManager;
using GameCore::GameSettings::IGameSettingsManager;
using GameCore::InventorySystem::IInventoryManager;
using GameCore::Network::UserId;
using GameCore::Network::UserTag;
using GameCore::Network::NetworkTime::INetworkTimeManager;
using GameCore::Network::Sessions::Interfaces::IBotManager;
using GameCore::Network::Sessions::Interfaces::ISessionController;
using GameCore::SceneObjects::ISceneObjectManager;
using GameLayer::AudioSystem::IAudioPlayerProvider;
using GameLayer::HighlightsManagement::EntityHighlightManager;
using GameLayer::Interaction::InteractionManager;

}
