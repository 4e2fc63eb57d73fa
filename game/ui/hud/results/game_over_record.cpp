// The record of a match that the result screen leaves for the menu.
#include "game/core/common/timer_tags.h"
#include "game/data/session_equipment/i_session_equipment_context.h"
#include "game/gameplay/combat/items/records/i_items.h"
#include "game/gameplay/modes/configs/lobby_config.h"
#include "game/gameplay/modes/sessions/i_lobby_manager.h"
#include "game/network/core/color_slots.h"
#include "game/network/session/slot_manager.h"
#include "game/ui/hud/results/game_over_result_presenters.h"

namespace GameLayer::UserInterface::Panels::GameHud::GameOver {

using GameCore::DataContexts::Items::ItemCategoryType;
using GameCore::Network::Sessions::GameStatisticsData;
using GameCore::Network::Sessions::TeamStatisticsData;
using GameCore::Network::Sessions::UserStatisticsData;

// Reads the user's statistics one key at a time. The values are given by position, so their order
// has to match the members of UserStatisticsField.
UserStatisticsField GameOverResultPresenterBase::CreateStatisticsField(UserId userId) const {
    using enum GameStatisticKey;
    const auto value = [&](GameStatisticKey key) {
        return _gameStatistics.UsersStatistics().GetById(userId, key).Value;
    };
    return {_sessionController.GetUserName(userId), value(Kills), value(Deaths), value(Assists), value(Score)};
}

// Must run before CreateUserData and CreateUserTeam, which read these lines. Clearing drops users
// of an earlier fill, and the local user gets a line even when Users does not list them.
void GameOverResultPresenterBase::FillUsersStatistics(UserId localId) {
    _playersStatistics.clear();
    _playersStatistics[localId] = CreateStatisticsField(localId);
    for (const UserId user : _sessionController.Users()) {
        if (user != localId) _playersStatistics[user] = CreateStatisticsField(user);
    }
}

// TItem is the interface that the category's item is read through. The unknown name is returned
// when the user has no such item or the item has no info, and it is also handed to the lookup of
// the localized name.
template <class TItem>
std::string GameOverResultPresenterBase::GetItemValue(UserId userId, ItemCategoryType categoryType) const {
    std::shared_ptr<TItem> item;
    // The order matters: item is looked into only after it was found, and the key below needs its
    // info.
    if (!_sessionEquipmentProvider.TryGetFirstItem<TItem>(userId, categoryType, item) || !item->Info())
        return ItemUnknownName;
    return MatchTexts::Localized(_languageManager, ItemNameCategoryPathPart + item->Info()->LocalizationKey(),
                                 ItemUnknownName);
}

// Place, MVP and assist marks come from comparing the user with all lines of _playersStatistics,
// so a record made from a partly filled table would rank wrongly.
UserStatisticsData GameOverResultPresenterBase::CreateUserData(UserId userId) const {
    using ::Common::Items::IAvatarItem;
    using ::Common::Items::IWeaponItem;
    SlotId slot;
    // A user without a slot gets the colour of index 0.
    const int slotIdx = _sessionController.SlotManager().TryGetSlot(userId, slot) ? slot.SlotIdx : 0;
    return {.Id = userId,
            .Place = GetUserPlace(userId, _playersStatistics),
            .IsMvp = GetMvpState(userId, _playersStatistics),
            .IsGoodAssist = GetAssistState(userId, _playersStatistics),
            .LocalStatistics = _playersStatistics.At(userId),
            .Color = _sessionController.ColorSlotManager().GetPlaceColor(slotIdx).MainColor(),
            .PrimaryName = GetItemValue<IWeaponItem>(userId, ItemCategoryType::PrimaryWeapon),
            .SecondaryName = GetItemValue<IWeaponItem>(userId, ItemCategoryType::SecondaryWeapon),
            .AvatarName = GetItemValue<IAvatarItem>(userId, ItemCategoryType::Avatar)};
}

// Collects the users of one team; the name, the colour and the team's own statistic are left to
// the caller.
TeamStatisticsData GameOverResultPresenterBase::CreateUserTeam(int teamIdx) const {
    TeamStatisticsData team;
    team.Idx = teamIdx;
    for (const auto& [user, line] : _playersStatistics) {
        SlotId slot;
        // The slot's team is read only if a slot was found.
        const bool isMember = _sessionController.SlotManager().TryGetSlot(user, slot) && slot.TeamIdx() == teamIdx;
        // A united team takes in everyone, even a user without a slot. Otherwise such a user
        // belongs to no team.
        if (!isMember && !IsUnitedTeam()) continue;
        // Once the local user has been met, later users cannot unset the mark.
        team.HasLocalUser |= user == _sessionController.LocalPlayerId();
        team.Users.push_back(CreateUserData(user));
    }
    return team;
}

GameStatisticsData GameOverResultPresenterBase::CreateGameStatisticsData(UserStatisticsData localUser,
                                                                         GameStatisticKey sortedKey) const {
    // The mode info is given by address, not copied here, so it has to live as long as the record
    // uses it.
    GameStatisticsData record{
        &_sessionController.GameModeInfo(), _resultState, _resultSubState, {}, std::move(localUser), {}};
    TimerPtr timer;
    // Without an active game timer the record keeps its default time.
    if (_sessionController.NetworkTimeManager().TryGetTimer(::Common::GameConst::GameTimerTag, timer) &&
        timer->IsActive())
        record.GameTime = Engine::TimeSpan::FromSeconds(timer->Time());

    if (IsUnitedTeam()) {
        // The single team has index 0 and gets no name, colour or statistic from the lobby or the
        // team statistics; sortedKey plays no part.
        record.Teams.push_back(CreateUserTeam(0));
        return record;
    }
    const auto& configs = _sessionController.LobbyManager().Config().Teams();
    // The reference points into record.Teams, so it is to be used before another team is added.
    const auto addTeam = [&](int teamIdx) -> TeamStatisticsData& {
        TeamStatisticsData& team = record.Teams.emplace_back(CreateUserTeam(teamIdx));
        // Throws for a team index that the lobby configuration does not have.
        team.Name = configs.at(teamIdx).TeamName();
        team.Color = configs.at(teamIdx).TeamColor();
        return team;
    };
    // Teams with a statistic come first, in the order in which they are listed for sortedKey, and
    // the rest follow by index. With three teams and statistics for 2 and 0, the record holds 2,
    // 0, 1.
    for (const auto& [teamIdx, data] : *_gameStatistics.TeamsStatistics().GetStatistics(sortedKey))
        addTeam(teamIdx).Data = data;
    // A team that never scored has no statistic, but it took part.
    for (int teamIdx = 0; teamIdx < std::ssize(configs); ++teamIdx) {
        // The count keeps a team that was added above from appearing twice.
        if (std::ranges::count(record.Teams, teamIdx, &TeamStatisticsData::Idx) == 0) addTeam(teamIdx);
    }
    return record;
}

}
