/*
 * Sums the counted damage per user in order of first hit, then ranks the sums to name the killer
 * and perhaps an assistant.
 */
#include "game/gameplay/modes/deaths/kill_credit.h"

#include <algorithm>

namespace GameLayer::GameModes {

using GameCore::Entities::LifeCircle::UserDamage;

KillCredit CreditKill(std::span<const UserDamage> records, float budget) {
    std::vector<UserDamage> dealers;
    for (const UserDamage& record : records) {
        if (!(budget > 0)) break;
        budget -= record.Damage;
        auto dealer = std::ranges::find(dealers, record.User, &UserDamage::User);
        if (dealer == dealers.end()) dealer = dealers.insert(dealer, {record.User});
        // The record that overdraws the budget counts in part: 30 damage against 20 left takes the
        // budget to -10 and adds 20.
        dealer->Damage += budget < 0 ? record.Damage + budget : record.Damage;
    }
    // The sort is stable, so equal sums keep the order of first hits.
    std::ranges::stable_sort(dealers, std::greater(), &UserDamage::Damage);

    KillCredit credit;
    if (!dealers.empty()) credit.Killer = dealers[0].User;
    // With 60 for the killer, 30 earns no assist and 31 does.
    if (dealers.size() > 1 && 2 * dealers[1].Damage > dealers[0].Damage) credit.Assistant = dealers[1].User;
    return credit;
}

}
