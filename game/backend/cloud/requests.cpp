/*
 * Passes the game's requests to the backend client and turns the answers into the game's own
 * records. Requests wrap the caller's failure callback with LogFirst or CallbackFirst, together
 * with the response type that the failure is filed under. Requests of several steps, such as a
 * purchase or the board around the player, start the next step from the answer to the one before.
 * The local player's id and entity id come from the login answer, so the calls that use them need
 * a sign-in first.
 */
#include "game/backend/cloud/game_cloud_manager.h"
#include "game/backend/resource_data.h"
#include "game/core/logging/debug_log.h"
#include "platform/base/format.h"
#include "platform/online/backend/backend_client.h"

namespace GameCloudIntegration {

using namespace GameCore::Logging;

namespace {

// The profile that holds the language is the one of the player's account in this game.
constexpr const char* PlayerEntityType = "title_player_account";

// Only the first tag counts: the tags "C", "F" give Confirmed. An entry with no tags, or with
// another first tag, has no status, and GetFriendsList leaves it out.
std::optional<Friends::FriendStatus> StatusOf(const Online::Friend& entry) {
    const std::string_view tag = entry.Tags.empty() ? std::string_view() : entry.Tags.front();
    if (tag == "F") return Friends::FriendStatus::Follow;
    if (tag == "C") return Friends::FriendStatus::Confirmed;
    if (tag == "A") return Friends::FriendStatus::Await;
    return std::nullopt;
}

}

void GameCloudManager::GetPlayerInfo(Text playerId, Account::AccountInfoCallback success, Failed failed) {
    const ErrorCallback fail = LogFirst(BackendResponseType::PlayerInfo, failed);
    const auto answered = [success, fail](const Online::Profile& profile) {
        // The constructor of AccountInfo throws on an id that does not parse, so the id is tried
        // first and a bad one goes to the failure callback instead.
        if (!Account::TryParsePlayerId(profile.PlayerId)) return fail(BackendError::UnreadableAnswer);
        success(std::make_shared<Account::AccountInfo>(profile.Name, profile.PlayerId, profile.TitleId));
    };
    _client.GetProfile(playerId, {this, answered}, fail);
}

// The id is set by the login answer and emptied by LogOut, so outside a session this asks for an
// empty id.
void GameCloudManager::GetLocalPlayerInfo(Account::AccountInfoCallback success, Failed failed) {
    GetPlayerInfo(_playerId, success, failed);
}

void GameCloudManager::UpdateName(Text name, TextCallback success, Failed failed) {
    _client.SetName(name, success, LogFirst(BackendResponseType::ChangeNickName, failed));
}

void GameCloudManager::FindUserByName(Text userName, TextCallback onComplete, Failed failed) {
    _client.FindAccountByName(userName, onComplete, LogFirst(BackendResponseType::AccountInfo, failed));
}

void GameCloudManager::ChangeProfileLanguage(Text languageKey, DoneCallback onComplete, Failed failed) {
    _client.SetLanguage({_entityTokenId, PlayerEntityType}, languageKey, onComplete,
                        CallbackFirst(BackendResponseType::AccountInfo, failed));
}

void GameCloudManager::LoadCurrentLanguage(TextCallback onComplete, Failed failed) {
    _client.GetLanguage({_entityTokenId, PlayerEntityType}, onComplete,
                        CallbackFirst(BackendResponseType::AccountInfo, failed));
}

void GameCloudManager::ServerTimeRequest(Engine::Callback<UtcTime> complete, Failed errorBack) {
    // The answer counts milliseconds from the start of 1970 in UTC: 1500 is one and a half seconds
    // after it.
    const auto answered = [complete](std::int64_t time) { complete(FromUnixMilliseconds(time)); };
    _client.GetTime({this, answered}, CallbackFirst(BackendResponseType::BackendTime, errorBack));
}

void GameCloudManager::AndroidNotificationRegistration(Text pushToken, Text message, DoneCallback onComplete,
                                                       Failed onFailed) {
    _client.RegisterPushToken(pushToken, message, onComplete,
                              CallbackFirst(BackendResponseType::AndroidNotification, onFailed));
}

void GameCloudManager::RefreshPlayerStatistics(GameStatistics::Interfaces::StatisticsCallback success, Failed failed) {
    const auto answered = [this, success](const Online::AmountTable& statistics) {
        success(ReadStatistics(statistics));
    };
    _client.GetStatistics({this, answered}, LogFirst(BackendResponseType::PlayerStatistics, failed));
}

// Sorts the statistics into fields by the names in the configuration, not by fixed ones. A
// statistic that the answer lacks leaves its field at its initial value.
BackendData::RequestResults::StatisticsResult GameCloudManager::ReadStatistics(
    const Online::AmountTable& statistics) const {
    const Configuration& names = _configuration.Value();
    BackendData::RequestResults::StatisticsResult result;
    // The first matching name wins, so two configuration keys with the same text would fill only
    // the earlier field. The pointer is into the local result and is used only within the loop
    // below.
    const auto fieldOf = [&](Text name) -> std::uint32_t* {
        if (name == names.PlayedGamesKey) return &result.PlayedGames;
        if (name == names.ExperienceKey) return &result.Experience;
        if (name == names.ScoresKey) return &result.Scores;
        if (name == names.WinsKey) return &result.Wins;
        return name == names.KillDeathKey ? &result.KillDeath : nullptr;
    };
    for (const auto& [name, value] : statistics) {
        if (std::uint32_t* field = fieldOf(name)) {
            *field = static_cast<std::uint32_t>(value);
            continue;
        }
        // An unknown statistic is logged and skipped, so a new one on the backend does not fail
        // the whole request.
        DebugLog::Warning(
            LogCtg::BackEnd,
            Engine::Format("Player statistics request have unused statistic {0} with value {1}", name, value));
    }
    return result;
}

// One row more than a page is asked for, to learn whether another page follows.
void GameCloudManager::GetLeaderBoards(Text statisticName, std::int32_t page, std::int32_t count,
                                       LeaderBoards::PageCallback success, Failed failed) {
    // Widened before the addition, so that the largest 32-bit count does not overflow.
    const std::int64_t rowsAsked = std::int64_t{count} + 1;
    const auto answered = [rowsAsked, success](const std::vector<Online::BoardRow>& board) {
        std::vector<LeaderBoards::LeaderBoardData> rows;
        for (const Online::BoardRow& row : board) rows.push_back({row.PlayerId, row.Name, row.Position, row.Value});
        // With a count of 10, 11 rows are asked for. If 11 come, another page follows and the
        // extra row is dropped; if 10 or fewer come, this page is the last. The test for an empty
        // answer matters with a count of -1, where 0 rows are asked for and 0 come: without it,
        // pop_back would run on an empty vector.
        const bool pageIsLast = rows.empty() || std::ssize(rows) != rowsAsked;
        if (!pageIsLast) rows.pop_back();
        success(rows, pageIsLast);
    };
    // Pages count from 0: page 2 with 10 rows a page starts at position 20. The product is taken
    // in 64 bits.
    _client.GetLeaderBoard(statisticName, std::int64_t{page} * count, rowsAsked, {this, answered},
                           CallbackFirst(BackendResponseType::LeaderBoard, failed));
}

// Two requests in a row: the first finds the player's position, the second loads the whole page
// that holds it. The page number is handed on with the rows, as the caller could not know it
// beforehand.
void GameCloudManager::GetLeaderBoardAroundPlayer(Text statisticName, std::int32_t count,
                                                  LeaderBoards::OwnPageCallback success, Failed failed) {
    const auto answered = [=, this](const std::vector<Online::BoardRow>& own) {
        // Position 23 with a count of 10 gives page 2, which holds positions 20 to 29. A player
        // with no row gets page 0, and so does a count of 0, which would otherwise divide by zero.
        const std::int32_t page = own.empty() || count <= 0 ? 0 : own.front().Position / count;
        const auto deliver = [page, success](const auto& rows, bool pageIsLast) { success(page, rows, pageIsLast); };
        // The failure callback goes on as it came, since GetLeaderBoards wraps it itself.
        GetLeaderBoards(statisticName, page, count, {this, deliver}, failed);
    };
    _client.GetLeaderBoardAroundPlayer(statisticName, {this, answered},
                                       CallbackFirst(BackendResponseType::LeaderBoard, failed));
}

void GameCloudManager::GetFriendsList(Engine::Callback<const std::vector<Friends::FriendInfoData>&> onComplete,
                                      Failed onError) {
    const auto answered = [onComplete](const std::vector<Online::Friend>& entries) {
        std::vector<Friends::FriendInfoData> friends;
        for (const Online::Friend& entry : entries) {
            // The list can be shorter than the backend's, because entries without a known status
            // are passed over.
            if (const auto status = StatusOf(entry)) friends.push_back({entry.PlayerId, entry.Name, *status});
        }
        onComplete(friends);
    };
    _client.GetFriends({this, answered}, CallbackFirst(BackendResponseType::Friends, onError));
}

void GameCloudManager::LoadCatalogItems(Catalog::CatalogCallback catalogComplete, Failed failed, Text catalogName) {
    _client.GetCatalog(catalogName, catalogComplete, CallbackFirst(BackendResponseType::PlayerItems, failed));
}

void GameCloudManager::LoadUserCurrencyContent(Inventory::BalancesCallback complete, Failed errorBack) {
    _client.GetBalances(complete, CallbackFirst(BackendResponseType::Inventory, errorBack));
}

// Starts an order, pays it and confirms it, each step only after the one before has succeeded. All
// three share one failure callback, so the caller learns that the purchase failed but not at which
// step.
void GameCloudManager::MakePurchase(Text catalogId, Text storeId, Text currencyKey, Text itemId, std::uint32_t quantity,
                                    Store::PurchaseCallback confirmedPurchase, Failed errorPurchase) {
    const ErrorCallback fail = CallbackFirst(BackendResponseType::VirtualStore, errorPurchase);
    const auto pay = [=, this](const Online::Order& order) {
        // Holds its own copy of the order, which is needed after the answer that brought it has
        // gone.
        const auto confirm = [=, this] { _client.ConfirmOrder(order.OrderId, confirmedPurchase, fail); };
        // The first provider listed is taken; with none listed, the payment is still sent, with an
        // empty provider.
        const std::string provider = order.PaymentProviders.empty() ? "" : order.PaymentProviders.front();
        _client.PayOrder(order.OrderId, currencyKey, provider, {this, confirm}, fail);
    };
    _client.StartOrder(catalogId, storeId, itemId, quantity, {this, pay}, fail);
}

void GameCloudManager::ValidateGooglePlayPurchase(Text receiptJson, Text signature,
                                                  const Store::PaidPrice& currencyInfo, DoneCallback onComplete,
                                                  Failed onError) {
    _client.ValidateReceipt(receiptJson, signature, currencyInfo.CurrencyCode, currencyInfo.Price, onComplete,
                            CallbackFirst(BackendResponseType::GooglePlayPurchase, onError));
}

}
