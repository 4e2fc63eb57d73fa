// How a backend operation ends: the kinds of request, the result codes, and the callbacks that carry them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/enum_names.h"
#include "platform/base/event.h"
#include "platform/online/backend/protocol.h"

namespace GameCore::Backend::BackendData {

enum class ResultCode : std::uint8_t { Success, ItemNotFound, NotEnoughMoney, Failed, Error };
ENUM_NAMES(ResultCode, Success, ItemNotFound, NotEnoughMoney, Failed, Error)

// The completion of a server-side function: its "Data" text and its code.
using DataCallback = Engine::Callback<const std::string&, ResultCode>;

namespace Errors {

enum class BackendResponseType : std::int32_t {
    Default,
    Login,
    ChangeNickName,
    AndroidNotification,
    PlayerInfo,
    PlayerStatistics,
    GameResults,
    BackendTime,
    LeaderBoard,
    VirtualStore,
    Inventory,
    Money,
    Friends,
    AccountInfo,
    Relay,
    GooglePlayPurchase,
    PlayerItems,
    DoubleReward,
    DailyReward,
    CommonData,
    UserData,
    GooglePlayGameServices
};
ENUM_NAMES(BackendResponseType, Default, Login, ChangeNickName, AndroidNotification, PlayerInfo, PlayerStatistics,
           GameResults, BackendTime, LeaderBoard, VirtualStore, Inventory, Money, Friends, AccountInfo, Relay,
           GooglePlayPurchase, PlayerItems, DoubleReward, DailyReward, CommonData, UserData, GooglePlayGameServices)

enum class StoreCatalogError : std::uint8_t { ProductDoesNotExist };
enum class UserNameChangeError : std::int32_t { NotAvailable, InvalidPattern, BackendError };

using BackendApiResponseFailed = Engine::Callback<BackendResponseType, Online::BackendError>;
using BackendFailureEvent = Engine::Event<BackendResponseType, Online::BackendError>;

}  // namespace Errors

namespace RequestResults {

struct LoginCompleteResult {
    std::string SessionTicket;
    bool NewlyCreated = false;
};

struct StatisticsResult {
    std::uint32_t Experience = 0;
    std::uint32_t Scores = 0;
    std::uint32_t PlayedGames = 0;
    std::uint32_t Wins = 0;
    std::uint32_t KillDeath = 0;  // The ratio times 10,000.
};

}  // namespace RequestResults
}  // namespace GameCore::Backend::BackendData

// Every contract uses these. Any callback of an operation may be left empty.
namespace GameCore::Backend {

using BackendData::DataCallback;
using BackendData::ResultCode;
using BackendData::Errors::BackendApiResponseFailed;
using BackendData::Errors::BackendFailureEvent;
using BackendData::Errors::BackendResponseType;
using Online::BackendError;

using DoneCallback = Engine::Callback<>;
using TextCallback = Engine::Callback<const std::string&>;

}  // namespace GameCore::Backend

namespace GameCore::Backend::Characters {

struct BackendCharacterInfo {
    std::string Id;
    std::string Name;
    std::string Type;
};

}  // namespace GameCore::Backend::Characters
