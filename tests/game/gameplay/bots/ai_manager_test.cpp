/*
 * Drives the bot brain manager with brains that append their mark to one shared string on every
 * service pass, so that string tells which brains ran and in which order. Registration, removal
 * and the reuse of a freed place come first, then a single pass is checked. A second test asks the
 * provider for brains through a factory and expects none, with a warning, for a behaviour that has
 * no settings.
 */
#include "game/gameplay/bots/brain/ai_manager.h"

#include <gtest/gtest.h>

#include "game/ecs/model/game/game_context.h"
#include "game/gameplay/bots/brain/brain_provider.h"
#include "tests/support/log_capture.h"

namespace GameCore::Ai {
namespace {

// Signs its ticks, and fails when its mark is '!'.
class SigningBrain : public Impl::AiBrainBase<GameEntity> {
public:
    SigningBrain(std::string& signatures, char mark) : AiBrainBase({}), _signatures(signatures), _mark(mark) {}

private:
    void OnCreateBehaviour(IBehaviorBuilder&) override {}
    void OnPreTick(float) override {
        if (_mark == '!') throw Engine::InvalidOperationError("confused");
        _signatures += _mark;
    }

    std::string& _signatures;
    char _mark;
};

TEST(AiManager, ReusesFreedSlotsAndTicksPastAFailingBrain) {
    const Testing::LogCapture log;
    GameContext game;
    Impl::AiManager<GameEntity> manager;
    std::string signatures;
    std::vector<GameEntity*> bots;
    std::vector<std::shared_ptr<SigningBrain>> brains;
    const auto add = [&](char mark) {
        return manager.Register(*bots.emplace_back(&game.CreateEntity()),
                                brains.emplace_back(std::make_shared<SigningBrain>(signatures, mark)));
    };
    for (const char mark : {'a', 'b', '!', 'd', 'e'}) ASSERT_TRUE(add(mark));
    // Both this bot and this brain are already registered, and the next call brings no brain at
    // all. Each is refused by returning false.
    EXPECT_FALSE(manager.Register(*bots[0], brains[1]));
    EXPECT_FALSE(manager.Register(game.CreateEntity(), nullptr));

    EXPECT_TRUE(manager.Unregister(*bots[1]));
    EXPECT_FALSE(manager.Unregister(*bots[1]));
    EXPECT_TRUE(brains[1]->IsDisposed() && !brains[1]->Entity());
    // 'f' takes the place that 'b' left, so the pass runs a, f, !, d, e. The '!' brain throws
    // before it signs, which leaves "afde" and its message in the log.
    add('f');
    manager.Service(0.1f);
    EXPECT_EQ(signatures, "afde");
    EXPECT_TRUE(log.HasError("confused"));
}

TEST(BrainProvider, GivesABrainOnlyForABehaviourWithSettings) {
    const Testing::LogCapture log;
    DataContexts::ResourceManagement::ResourcesDataContext tables;
    std::string signatures;
    IConcreteBrainFactory<GameEntity> factory(
        [&](AiBrainArguments) { return std::make_shared<SigningBrain>(signatures, 'a'); });
    Impl::BrainProvider<GameEntity> provider(factory, tables);
    EXPECT_TRUE(provider.GetBrainFor(BrainBehaviour::Aggressive));
    EXPECT_FALSE(provider.GetBrainFor(BrainBehaviour(9)));
    EXPECT_TRUE(log.HasWarning("Brain database does not contains info for param: 9"));
}

}
}
