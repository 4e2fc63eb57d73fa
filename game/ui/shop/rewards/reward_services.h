// The services and tween types that the reward screens name in their headers.
#pragma once

#include "game/ui/routes/tweens/tween_data.h"
#include "game/ui/screen.h"

namespace GameCore {
namespace Backend::Analytics::EventsInterfaces {
// Declared only, since the presenters' headers need no more than references to these types. A
// source file that calls one of them has to include its full header.
class IGameAnalytics;
}
namespace Backend::BackendData::ResourceData {
// Week rewards also keeps this one by reference, as data fetched from the resources context.
class DailyRewardsData;
}
namespace DataContexts {
class IUserDataContext;
}
namespace DataContexts::ResourceManagement {
class IResourcesDataContext;
}
namespace DataContexts::Rewards {
class IDailyRewardsDataContext;
}
namespace DataContexts::Store {
class IInventoryMoneyDataContext;
}
namespace LanguageSystem {
class ILanguageManager;
}
namespace Network::Sessions::Interfaces {
class IGameSessionDataContext;
}
}

namespace GameLayer {
namespace AudioSystem {
// The audio and assessment types get no using declaration below: the presenters are inside
// GameLayer, so AudioSystem:: and GameAssessment:: are already found from there.
class BackgroundAudionManager;
class UiAudioManager;
}
namespace GameAssessment {
class IGameAssessmentManager;
}
}

namespace GameLayer::UserInterface::Panels::Rewards {

using GameCore::Backend::Analytics::EventsInterfaces::IGameAnalytics;
using GameCore::Backend::BackendData::ResourceData::DailyRewardsData;
using GameCore::DataContexts::IUserDataContext;
using GameCore::DataContexts::ResourceManagement::IResourcesDataContext;
using GameCore::DataContexts::Rewards::IDailyRewardsDataContext;
using GameCore::DataContexts::Store::IInventoryMoneyDataContext;
using GameCore::LanguageSystem::ILanguageManager;
using GameCore::Network::Sessions::Interfaces::IGameSessionDataContext;
using namespace Framework::TweenAnimation::Data;

}
