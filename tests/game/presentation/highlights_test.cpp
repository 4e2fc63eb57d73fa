/*
 * Follows three entities through registration and removal in the highlight manager, and checks the
 * lists, the removal event, the retain counts and the warnings together.
 */
#include <gmock/gmock.h>

#include "game/ecs/model/game/game_context.h"
#include "game/presentation/entity_highlight_manager.h"
#include "tests/support/log_capture.h"

namespace GameLayer::HighlightsManagement {
namespace {

TEST(Highlights, AnEntityIsInOneCategoryAndRetainedWhileItIs) {
    using enum HighlightCategory;
    Testing::LogCapture log;
    GameContext context;
    EntityHighlightManager highlights;
    std::vector<HighlightCategory> removed;
    highlights.HighlightEntityRemoved.Add(
        log, [&](HighlightCategory category, GameEntity&) { removed.push_back(category); });
    const EntityHighlightManager::EntityList* listed = nullptr;
    EXPECT_FALSE(highlights.TryGetEntities(Teammate, listed));

    const std::array entities{&context.CreateEntity(), &context.CreateEntity(), &context.CreateEntity()};
    const int retainsBefore = entities[0]->RetainCount();
    for (GameEntity* entity : entities) highlights.RegisterHighlightEntity(Teammate, *entity);
    // The entity stays in Teammate: the second registration only warns and adds no further retain.
    highlights.RegisterHighlightEntity(Objective, *entities[0]);
    // Between them the two removals take the entity out once. The event reports Teammate, the
    // category it was held in, and not the Enemy passed here.
    highlights.RemoveHighlightEntity(Enemy, *entities[1]);
    highlights.RemoveHighlightEntity(*entities[1]);

    // An assertion, because listed is dereferenced next and would still be null after a failure.
    ASSERT_TRUE(highlights.TryGetEntities(Teammate, listed));
    EXPECT_THAT(*listed, testing::ElementsAre(entities[0], entities[2]));
    EXPECT_THAT(removed, testing::ElementsAre(Teammate));
    EXPECT_EQ(entities[0]->RetainCount(), retainsBefore + 1);
    EXPECT_EQ(entities[1]->RetainCount(), retainsBefore);
    EXPECT_TRUE(log.HasWarning("already in category Objective"));
    EXPECT_TRUE(log.HasWarning("not found in category None"));
}

}
}
