// The session's registry of users: their states, names and accounts.
#include "game/core/logging/debug_log.h"
#include "game/network/room/relay_session_controller.h"
#include "game/settings/local/language_manager.h"
#include "platform/base/text.h"

namespace GameCore::Network::RelayIntegration {

namespace {

UserId UserOf(const Online::RoomPlayer& player) { return {UserTag::Player, player.ActorNumber}; }

// The user id is read as hexadecimal, so "1f" gives account 31; text that does not parse throws.
uint64_t AccountOf(const Online::RoomPlayer& player) {
    const auto account = Engine::ParseInteger<uint64_t>(player.UserId, 16);
    if (!account) throw Engine::FormatError("A player's user id is not a hexadecimal number");
    return *account;
}

}

void RelaySessionController::MeetPlayers() {
    for (const auto& [actor, player] : _room->Players()) {
        const UserId user = GetPlayerState(player).Id();
        if (player.IsLocal) _localPlayerId = user;
        if (player.IsMasterClient) _masterPlayerId = user;
    }
}

UserState& RelaySessionController::GetPlayerState(const Online::RoomPlayer& player) {
    const UserId user = UserOf(player);
    if (HasUserState(user)) return _userStates[user];

    // The account is parsed before anything is stored, so a malformed id throws and leaves the
    // registry as it was.
    const uint64_t account = AccountOf(player);
    UserState& state = _userStates[user] = {user, UserStates::Online};
    if (player.IsLocal) state.SwitchOn(UserStates::Local);
    if (player.IsMasterClient) state.SwitchOn(UserStates::Master);
    _sessionUsers.push_back(user);
    // The newest user wins: if account 31 comes as actor 2 and later as actor 5, the account leads
    // to 5, while both users still lead to 31.
    _accountIdToUserId[account] = user;
    _userIdToAccountId[user] = account;
    return state;
}

// Others come and go as often as they like, and what their sessions log on the way is theirs.
void RelaySessionController::OnPlayerEnteredRoom(const Online::RoomPlayer& player) {
    const Logging::CausedByOthers othersCame;
    UsersSessionStart(GetPlayerState(player).Id());
}

void RelaySessionController::OnPlayerLeftRoom(const Online::RoomPlayer& player) {
    const Logging::CausedByOthers othersLeft;
    // The check is needed because indexing the map would add an unknown user. The flag goes before
    // the session ends, so UsersSessionEnd handlers no longer see it on this user.
    if (HasUserState(UserOf(player))) _userStates[UserOf(player)].SwitchOff(UserStates::Master);
    EndUserSession(UserOf(player));
}

void RelaySessionController::OnMasterClientSwitched(const Online::RoomPlayer& newMaster) {
    const Logging::CausedByOthers masterSwitched;
    UserState& state = GetPlayerState(newMaster);
    const UserId oldMaster = std::exchange(_masterPlayerId, state.Id());
    // Off comes before on, so a switch to the same player still ends with the flag set. The event
    // follows once the stored id and both states agree.
    if (HasUserState(oldMaster)) _userStates[oldMaster].SwitchOff(UserStates::Master);
    state.SwitchOn(UserStates::Master);
    MasterPlayerSwitched(oldMaster, _masterPlayerId);
}

void RelaySessionController::OnBotSessionStart(UserId botId) {
    // A bot that already has a state keeps it, since try_emplace does not overwrite; Online is
    // then switched on in either case.
    _userStates.try_emplace(botId, botId, UserStates::Ai).first->second.SwitchOn(UserStates::Online);
    _sessionUsers.push_back(botId);
    UsersSessionStart(botId);
}

// The state and account outlive the session; only the user list loses its entry. Handlers of the
// event already find the user offline.
void RelaySessionController::EndUserSession(UserId user) {
    if (!HasUserState(user)) return;
    std::erase(_sessionUsers, user);
    _userStates[user].SwitchOff(UserStates::Online);
    UsersSessionEnd(user);
}

// On a miss stateCpy is overwritten with a default state.
bool RelaySessionController::TryGetUserState(UserId userId, UserState& stateCpy) const {
    stateCpy = HasUserState(userId) ? _userStates.at(userId) : UserState();
    return HasUserState(userId);
}

bool RelaySessionController::IsOnline(UserId userId) const {
    return HasUserState(userId) && _userStates.at(userId).IsOnline();
}

bool RelaySessionController::IsRealOnlinePlayer(UserId userId) const {
    return HasUserState(userId) && _userStates.at(userId).IsRealOnlineUser();
}

bool RelaySessionController::InOneTeam(UserId userA, UserId userB) const {
    return SlotManager().InOneTeam(userA, userB);
}

std::string RelaySessionController::GetUserName(UserId userId) const {
    if (userId.Tag == UserTag::Bot) return BotName(userId.Id);
    if (userId.Tag != UserTag::Player && userId.Tag != UserTag::Inspector) return InvalidPlayerName;
    const Online::RoomPlayer* player = _room->FindPlayer(userId.Id);
    return player && !player->NickName.empty() ? player->NickName : InvalidPlayerName;
}

std::string RelaySessionController::BotName(int botNumber) const {
    if (_botNames.empty() || botNumber < 0) return InvalidPlayerName;
    // Numbers past the list wrap round: with 5 names, bot 7 takes index 2. A key that cannot be
    // localized is returned as it is, without the prefix.
    const std::string& key = _botNames[static_cast<size_t>(botNumber) % _botNames.size()];
    std::string text;
    return _localizationManager.TryLocalize(key, text) ? "[Ai] " + text : key;
}

bool RelaySessionController::TryGetUserByAccountId(uint64_t accountId, UserId& userId) const {
    userId = HasUserWithAccountId(accountId) ? _accountIdToUserId.at(accountId) : UserId();
    return HasUserWithAccountId(accountId);
}

UserId RelaySessionController::GetUserByAccountId(uint64_t accountId) const {
    UserId user;
    if (!TryGetUserByAccountId(accountId, user)) throw Engine::KeyNotFoundError();
    return user;
}

// The stored account is tried first, which still works for players who have left. Otherwise the
// room is asked, and nothing is stored; a bot has no account and throws.
uint64_t RelaySessionController::GetAccountId(UserId userId) const {
    if (_userIdToAccountId.contains(userId)) return _userIdToAccountId.at(userId);
    const Online::RoomPlayer* player = userId.Tag == UserTag::Bot ? nullptr : _room->FindPlayer(userId.Id);
    if (!player) throw Engine::KeyNotFoundError(Engine::Format("User {0} has no account", userId));
    return AccountOf(*player);
}

// The walk starts just above the user's own account and makes one try fewer than there are
// accounts: from 20 among 10, 20 and 30 it tries 30, then 10, and stops before 20. Players who
// left stay in the map, so the predicate must turn them down if they are unwanted.
UserId RelaySessionController::GetNextNeighbourPlayer(UserId userId,
                                                      const std::function<bool(UserId)>& predicate) const {
    auto next = _accountIdToUserId.upper_bound(GetAccountId(userId));
    for (size_t tried = 1; tried < _accountIdToUserId.size(); ++tried, ++next) {
        if (next == _accountIdToUserId.end()) next = _accountIdToUserId.begin();
        if (predicate(next->second)) return next->second;
    }
    Logging::DebugLog::Warning(Logging::LogCtg::SessionManager, "No predicate players found, return local player.");
    return userId;
}

}
