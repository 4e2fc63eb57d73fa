/*
 * Formats the last match as text, with one currency standing for the money.
 */
#include "game/data/last_game_data.h"

#include "platform/base/format.h"

namespace GameCore::DataContexts::GameResult {

std::string LastGameData::ToString() const {
    // Only the first entry is shown; an empty list gives a default one with amount 0, since front
    // needs an element.
    const CurrencyData money = Rewards.SessionCurrency.empty() ? CurrencyData() : Rewards.SessionCurrency.front();
    return Engine::Format(
        "ModeKey: {0}, Win State: {1}, Team ID: {2}, \n Rewards: ||| \n Money:  {3} - {4} \n Exp: {5}", ModeKey,
        TeamPlace == 1, TeamIdx, money.CurrencyKey, money.Amount, Rewards.Experience.Exp);
}

}
