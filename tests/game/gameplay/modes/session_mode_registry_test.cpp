/*
 * Builds the registry from the resource tables and checks that its lists leave out the developers'
 * mode while lookups by key still reach it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/gameplay/modes/sessions/session_mode_registry.h"

namespace GameCore::SessionModes {
namespace {

// The shipped table has the developers' mode between the players' ones.
TEST(SessionModeRegistry, ListsThePlayersModesButFindsTheDevelopersOneByItsKey) {
    DataContexts::ResourceManagement::ResourcesDataContext tables;
    const Implementation::SessionModeRegistry registry(tables);

    EXPECT_THAT(registry.ModeKeys(),
                testing::ElementsAre("deathmatch", "team_deathmatch", "capture_point", "QuickGame"));
    ASSERT_EQ(registry.Modes().size(), 4u);
    // Both calls give the same object, so addresses can be compared.
    EXPECT_EQ(registry.Modes()[3], &registry.GetModeInfo("QuickGame"));
    // The count includes the developers' mode, so it is no bound for indexing Modes().
    EXPECT_EQ(registry.ModeCount(), 5);

    const GameModeInfo* info = nullptr;
    EXPECT_TRUE(registry.HasMode("simple"));
    ASSERT_TRUE(registry.TryGetModeInfo("simple", info));
    EXPECT_TRUE(info->DevelopOnly());
    EXPECT_FALSE(registry.HasMode("payload"));
    // A failed lookup must reset info, which still points at the mode found above.
    EXPECT_FALSE(registry.TryGetModeInfo("payload", info));
    EXPECT_EQ(info, nullptr);
    EXPECT_THROW(registry.GetModeInfo("payload"), Engine::KeyNotFoundError);
}

}
}
