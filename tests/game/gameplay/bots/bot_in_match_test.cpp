// The brain with the real targeting, equipment, bullets and crowd.
#include "game/gameplay/bots/brain/weapon_rating.h"
#include "tests/game/ecs/systems/match_world.h"

namespace Entities::EntitySystems {
namespace {

using GameCore::EquipmentSystem::EquipmentType;

// A match of one player filled up to two fighters, so the bot has a single opponent. Taking the
// bot with at() makes the setup throw if the match was filled with none.
class BotInMatch : public MatchWorld {
protected:
    void SetUp() override {
        Begin({.Players = 1, .FillUpTo = 2});
        _bot = Player(0).All(AllOf(Kind::Character, Kind::Ai)).at(0);
        _player = Player(0).Avatar();
    }

    Ecs::Handle<GameEntity> _bot, _player;
};

TEST_F(BotInMatch, WandersUntilItFindsThePlayerAndKillsHimWithItsBestWeapon) {
    Place(*_player, {10, 0, -2});
    Place(*_bot, {10, 0, 3});
    RunFor(0.3f);
    EXPECT_FALSE(_bot->isShooting());
    EXPECT_TRUE(_bot->hasTargetNavigationPoint());

    // Allows up to 180 simulated seconds, or 5400 steps, but stops at the death so that the checks
    // below see the fight as it ended.
    for (int frame = 0; frame < 180 * 30 && !_player->isDied(); ++frame) Step(1.0f / 30);
    ASSERT_TRUE(_player->isDied());

    GameLayer::Ai::WeaponRating weapons;
    for (const EquipmentType type : weapons.Types) {
        GameCore::EquipmentSystem::EquipmentInfo<GameEntity, uint8_t> equipment;
        ASSERT_TRUE((Player(0).Get<IEquipmentManager<GameEntity, EquipmentType>>().TryGetEquipmentEntity(*_bot, type,
                                                                                                         equipment)));
        weapons.Read(type, *equipment.EquipmentEntity()->weaponItemInfo().Value);
    }
    // The best weapon depends on the range, so it is rated at the distance between the two at the
    // moment of the kill.
    EXPECT_EQ(static_cast<EquipmentType>(_bot->usedWeaponEquipment().EquipmentSlot),
              weapons.BestAt(Engine::Distance(_bot->position().Value, _player->position().Value)));
}

TEST_F(BotInMatch, HeadsForWhereItWasShotFrom) {
    const Vector3 hideout(10, 0, -3);
    Place(*_player, hideout);
    Place(*_bot, {10, 0, 8});
    RunFor(0.2f);

    // The bullet starts beyond the wall, so the bot cannot see who fired it.
    Player(0).Get<IDamageManager<GameEntity>>().CreateBullet(1, Player(0).Now(), *Player(0).WeaponOf(*_player),
                                                             _bot->position().Value + Vector3(0, 1, -1.2f),
                                                             Engine::Axis::Forward);
    RunFor(0.4f);
    ASSERT_TRUE(_bot->hasLastDamageTime());
    // The bullet began close to the bot, near z 7, while the hideout lies at z -3. A destination
    // within 0.5 of the hideout therefore comes from the shooter's place, not from where the
    // bullet appeared.
    EXPECT_LT(Engine::Distance(_bot->targetNavigationPoint().Value.Position, hideout), 0.5f);
}

}
}
