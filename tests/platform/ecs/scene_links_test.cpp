/*
 * Checks how entities show up in the scene, as nodes made by a context observer and through links
 * from ordinary nodes. An observer's nodes go when their entity or the observer does, while a link
 * retains its entity so that the context cannot hand the object out again. The loop is stepped
 * where a node's removal has to be complete.
 */
#include <gtest/gtest.h>

#include "platform/base/errors.h"
#include "platform/base/loop.h"
#include "platform/ecs/context.h"
#include "platform/ecs/context_observer.h"
#include "platform/ecs/entity_link.h"

namespace SceneLinksTest {

using namespace Ecs;

TEST(ContextObservers, ShowTheLivingEntitiesUntilDeactivated) {
    Context<Entity> world({"World", {}}, 0);
    Entity& early = world.CreateEntity();
    ContextObserver observer(world);
    // One entity is made before the observer and one after, since it must show both.
    Entity& late = world.CreateEntity();
    const Engine::Ref<Engine::Node> earlyNode = ContextObserver::NodeOf(early),
                                    lateNode = ContextObserver::NodeOf(late);
    EXPECT_EQ(lateNode->Path(), "World/Entity_1");

    early.Destroy();
    Engine::Loop::Step();
    EXPECT_TRUE(!earlyNode && lateNode);

    observer.Deactivate();
    Engine::Loop::Step();
    EXPECT_FALSE(lateNode);
    EXPECT_EQ(ContextObserver::NodeOf(world.CreateEntity()), nullptr);
}

TEST(EntityLinks, LeadFromANodeToOneEntityAndKeepItFromReuse) {
    Context<Entity> world({"World", {}}, 0);
    Entity& entity = world.CreateEntity();
    const auto node = Engine::Node::Create();

    EntityLink::Link(*node, entity);
    EXPECT_THROW(EntityLink::Link(*node, entity), Engine::InvalidOperationError);
    entity.Destroy();
    // The link still leads to the destroyed entity and holds it, so the new entity must be another
    // object. Unlinking releases it for the next request.
    EXPECT_NE(&world.CreateEntity(), EntityLink::EntityOf<Entity>(*node));

    EntityLink::Unlink(*node);
    EXPECT_EQ(EntityLink::EntityOf<Entity>(*node), nullptr);
    EXPECT_EQ(&world.CreateEntity(), &entity);
}

// What is left of a destroyed node until the frame ends may still be met; its link leads nowhere.
TEST(EntityLinks, LeadNowhereOnceTheirNodeIsDestroyed) {
    Context<Entity> world({"World", {}}, 0);
    Entity& entity = world.CreateEntity();
    const auto node = Engine::Node::Create();
    EntityLink::Link(*node, entity);
    // A plain reference reaches the node after its destruction; it is used only before the loop
    // step that ends the frame.
    const Engine::Node& gone = *node;
    EXPECT_EQ(EntityLink::EntityOf<Entity>(gone), &entity);
    Engine::DestroyNow(node);
    EXPECT_EQ(EntityLink::EntityOf<Entity>(gone), nullptr);
    Engine::Loop::Step();
}

}
