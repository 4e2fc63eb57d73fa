/*
 * Checks that a character's sensor buffers the triggers it enters, and on a break the same
 * triggers as exits, in the order of entry, so that both buffers can hold one trigger within a
 * single step.
 */
#include "game/ecs/entities/interaction/game_triggers.h"

#include <gmock/gmock.h>

#include "game/ecs/model/game/game_context.h"

namespace GameLayer::GameEntities::Interaction {
namespace {

TEST(GameTriggers, EntriesAndExitsOfOneStepAreBufferedInOrder) {
    GameContext context;
    GameEntity& character = context.CreateEntity();
    const auto sensor = std::make_shared<GameTriggerSensor>(character);
    character.AddTriggerSensor(sensor);
    const std::array triggers{&context.CreateEntity(), &context.CreateEntity()};

    for (GameEntity* trigger : triggers) {
        trigger->AddTriggerEntriesCollector(std::make_shared<GameTriggerEntriesCollector>(*trigger));
        trigger->triggerEntriesCollector().Value->OnTriggerEnter(character);
    }
    // No trigger reports an exit itself; the sensor has to remember its entries to produce them.
    sensor->BreakAll(character);

    EXPECT_THAT(character.triggerInBuffer().List, testing::ElementsAreArray(triggers));
    EXPECT_THAT(character.triggerOutBuffer().List, testing::ElementsAreArray(triggers));
}

}
}
