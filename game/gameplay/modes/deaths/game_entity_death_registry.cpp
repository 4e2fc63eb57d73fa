/*
 * Turns a dead entity into statistics and one EntityDeath event. The death is counted first, then
 * the recorded damage decides who gets the kill and the assist, and the event goes out last, when
 * all counters are up to date. The score values are read once, in the constructor.
 */
#include "game/gameplay/modes/deaths/game_entity_death_registry.h"

#include "game/core/flow/time_deque.h"
#include "game/core/logging/debug_log.h"
#include "game/data/store/balance_values_data_context.h"
#include "game/ecs/model/game/game_entity.h"
#include "game/gameplay/combat/items/records/i_items.h"
#include "game/gameplay/modes/configs/game_mode_info.h"
#include "game/network/session/session_controller.h"

namespace GameLayer::GameModes {

using ::Common::GameStatisticKey;
using GameCore::Logging::DebugLog;
using GameCore::Network::SlotId;
using GameCore::Network::UserId;

GameEntityDeathRegistry::GameEntityDeathRegistry(
    GameCore::CommonGameStatistics::GameStatistics::ITeamsStatisticsManager& teamStatistics,
    GameCore::CommonGameStatistics::GameStatistics::IUserStatisticsManager& userStatistics,
    GameCore::Network::Sessions::Interfaces::ISessionController& sessionController,
    GameCore::DataContexts::Items::UserItems::IBalanceValuesDataContext& balanceCtx)
    : _teamStatistics(teamStatistics), _userStatistics(userStatistics), _slotManager(sessionController.SlotManager()) {
    const std::string& scoreKey = sessionController.GameModeInfo().ModeScoreKey();
    const auto* multipliers = balanceCtx.BalanceScore().Find(scoreKey);
    // A mode without multipliers fails here, at construction, and not at the first kill.
    if (!multipliers) throw Engine::KeyNotFoundError("The backend has no score multipliers for the mode " + scoreKey);
    // The scores for a single kill and a single assist are kept, and each later kill or assist
    // adds them once.
    _killScore = multipliers->GetKillScore(1);
    _assistScore = multipliers->GetAssistScore(1);
}

void GameEntityDeathRegistry::RegisterEntityDeath(GameEntity& deadEntity) {
    const UserId deadPlayer = deadEntity.owner().Id;
    _userStatistics.IncreaseBy(deadPlayer, GameStatisticKey::Deaths, 1);
    SlotId slot;
    // The player's own death is already counted at this point. Without a slot there is no team to
    // charge, so the team death, the credit and the event are all skipped.
    if (!_slotManager.TryGetSlot(deadPlayer, slot)) {
        return DebugLog::Error("Dead entity " + deadEntity.FullName() + " hasn't active user");
    }
    _teamStatistics.IncreaseBy(slot.TeamIdx(), GameStatisticKey::Deaths, 1);

    const KillCredit credit = CreditFor(deadEntity);
    std::vector<UserId> assistPlayers;
    // Killer and assistant are each optional. With no killer, the event carries a default UserId
    // in that place.
    if (credit.Killer) CountKill(*credit.Killer);
    // Adds the assistant to the event's list and counts the assist in one step.
    if (credit.Assistant) CountAssist(assistPlayers.emplace_back(*credit.Assistant));
    EntityDeath({&deadEntity, deadPlayer, credit.Killer.value_or(UserId()), std::move(assistPlayers)});
}

KillCredit GameEntityDeathRegistry::CreditFor(GameEntity& deadEntity) {
    if (!deadEntity.hasDamageRecorder() || !deadEntity.hasAvatarItemInfo()) {
        DebugLog::Warning("Can't find damage recorder component for entity " + deadEntity.FullName());
        // An empty credit still lets the death be announced, just without killer and assistant.
        return {};
    }
    const auto& avatar = *deadEntity.avatarItemInfo().Value;
    // The buffer is a member that serves every death, so it is emptied first to keep an earlier
    // victim's hits out.
    _buffer.clear();
    deadEntity.damageRecorder().Deque->CopyTo(_buffer);
    // Credit is measured against health and shield together: 100 health and a shield capacity of
    // 50 give 150.
    return CreditKill(_buffer, avatar.Health() + avatar.ShieldCapacity());
}

void GameEntityDeathRegistry::CountKill(UserId killer) {
    _userStatistics.IncreaseBy(killer, GameStatisticKey::Kills, 1);
    _userStatistics.IncreaseBy(killer, GameStatisticKey::Score, _killScore);
    SlotId slot;
    // The killer's own kill and score are counted before this check, so a killer without a slot
    // keeps them and only the team gets nothing.
    if (!_slotManager.TryGetSlot(killer, slot))
        return DebugLog::WarningFormat("Can't get slot from killer player {0}", killer);
    _teamStatistics.IncreaseBy(slot.TeamIdx(), GameStatisticKey::Kills, 1);
    _teamStatistics.IncreaseBy(slot.TeamIdx(), GameStatisticKey::Score, _killScore);
}

// Counts for the user alone. If a kill is worth 100 and an assist 50, the killer and the killer's
// team each gain 100, the assistant gains 50, and the team gets nothing for the assist.
void GameEntityDeathRegistry::CountAssist(UserId assistant) {
    _userStatistics.IncreaseBy(assistant, GameStatisticKey::Assists, 1);
    _userStatistics.IncreaseBy(assistant, GameStatisticKey::Score, _assistScore);
}

}
