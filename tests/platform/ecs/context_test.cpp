/*
 * Exercises entities, groups, collectors and reactive systems together, through small contexts
 * whose components carry one number. A change to an entity's component moves the entity in or out
 * of the groups that name that kind; collectors gather entities from those group events and retain
 * them, and reactive systems run on what their collector gathered. The tests read the results from
 * three places: the order of recorded events, the retain counts, and whether a new entity is the
 * same object as a destroyed one. Retains decide that last point, so a hold left over in one step
 * shows up in a later one.
 */
#include "platform/ecs/context.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>

#include "platform/base/errors.h"
#include "platform/ecs/reactive_system.h"

namespace ContextTest {

using namespace Ecs;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

// The values index the names below, so the two lists must keep the same order; FullName prints
// Health as "Health" from "HealthComponent".
enum Kind { Health, Shield, Dead };
constexpr std::string_view names[] = {"HealthComponent", "ShieldComponent", "Dead"};

struct Number : IComponent {
    int Value = 0;
};

struct Thing : Entity {
    // Adds the kind if the entity lacks it and replaces it otherwise. The value is written before
    // ReplaceComponent, because handlers run inside that call and read it. A component is taken
    // anew each time, so a replacement shows handlers a previous and a current instance with their
    // own values.
    void Set(int kind, int value = 0) {
        Number& number = CreateComponent<Number>(kind);
        number.Value = value;
        ReplaceComponent(kind, number);
    }
};

struct World : Context<Thing> {
    World() : Context({"World", names}, 0) {}

    // The kinds are set one after another, so the entity passes through the states between. With
    // {Health, Dead} it first enters a group of Health without Dead and then leaves it again.
    Thing& Make(std::initializer_list<int> kinds) {
        Thing& thing = CreateEntity();
        for (const int kind : kinds) thing.Set(kind);
        return thing;
    }
};

const Matcher<Thing> any;

std::string ValueOf(IComponent& component) { return std::to_string(static_cast<Number&>(component).Value); }

std::vector<Thing*> Contents(const Collector<Thing>& collector) {
    std::vector<Thing*> things;
    for (int i = 0; i < collector.Count(); ++i) things.push_back(&collector.At(i));
    return things;
}

struct Entities : testing::Test, Engine::Tracked {
    World world;
    std::vector<std::string> events;
};

TEST_F(Entities, MisuseFailsAndChangesNothing) {
    Thing& thing = world.CreateEntity();
    thing.Set(Health, 7);

    // The entity already has Health, and adding, unlike Set, does not replace. The value 7 checked
    // below shows that the failed call left the old component in place.
    EXPECT_THROW(thing.AddComponent(Health, thing.CreateComponent<Number>(Health)), Engine::InvalidOperationError);
    EXPECT_THROW(thing.GetComponent(Shield), Engine::InvalidOperationError);
    EXPECT_THROW(thing.RemoveComponent(Shield), Engine::InvalidOperationError);
    EXPECT_THROW(thing.Release(this), Engine::InvalidOperationError);
    // One owner may hold an entity once only: the second retain by the same owner throws, as does
    // the release above by an owner that holds nothing.
    thing.UserRetain(this);
    EXPECT_THROW(thing.UserRetain(this), Engine::InvalidOperationError);
    EXPECT_EQ(thing.GetComponent<Number>(Health).Value, 7);
    EXPECT_EQ(thing.FullName(), "Entity_0(Health)");

    thing.Destroy();
    EXPECT_THROW(thing.Set(Health), Engine::InvalidOperationError);
    EXPECT_THROW(thing.Destroy(), Engine::InvalidOperationError);
}

TEST_F(Entities, GroupsFollowTheirMatchers) {
    Thing& both = world.Make({Health, Shield});
    Thing& dead = world.Make({Health, Dead});
    Thing& shielded = world.Make({Shield});
    Group<Thing>& living = world.GetGroup(any.AllOf(Health).NoneOf(Dead));

    // The same terms given in another order, with Dead wrapped in a nested matcher, must lead to
    // the very same group. The addresses are compared, so equal contents in a second group would
    // not pass.
    EXPECT_EQ(&living, &world.GetGroup(any.NoneOf(any.AllOf(Dead)).AllOf(Health)));
    EXPECT_EQ(living.GetSingleEntity(), &both);
    EXPECT_THAT(world.GetGroup(any.AnyOf(Shield, Dead)).GetEntities(), ElementsAre(&both, &dead, &shielded));
    EXPECT_THAT(world.GetGroup(any.AllOf(Health).AnyOf(Shield, Dead)).GetEntities(), ElementsAre(&both, &dead));

    // Losing Dead lets the entity into the living group, behind the one that was there already.
    // With two members GetSingleEntity has no single answer and throws.
    dead.RemoveComponent(Dead);
    EXPECT_THAT(living.GetEntities(), ElementsAre(&both, &dead));
    EXPECT_THROW(living.GetSingleEntity(), Engine::InvalidOperationError);
}

TEST_F(Entities, ReplaceIsRemovalAdditionAndUpdateEvenForEqualValues) {
    Thing& thing = world.Make({Health, Shield});
    Group<Thing>& group = world.GetGroup(any.AllOf(Health));
    group.OnEntityRemoved.Add(this,
                              [&](auto&, auto&, int, IComponent& c) { events.push_back("removed " + ValueOf(c)); });
    group.OnEntityAdded.Add(this, [&](auto&, auto&, int, IComponent& c) { events.push_back("added " + ValueOf(c)); });
    group.OnEntityUpdated.Add(this, [&](auto&, auto&, int, auto&, auto&) { events.push_back("updated"); });
    thing.OnComponentReplaced.Add(this, [&](Entity&, int, IComponent& previous, IComponent& current) {
        events.push_back(ValueOf(previous) + ">" + ValueOf(current));
    });

    thing.Set(Health, 5);
    thing.Set(Shield, 0);

    // Replacing Health 0 by 5 reaches the group first, as removed with the old value, added with
    // the new one and then updated; the entity's own handler follows with "0>5". Replacing Shield
    // reaches only the entity's handler, since the group does not name that kind, and "0>0" shows
    // that equal values are not skipped.
    EXPECT_THAT(events, ElementsAre("removed 0", "added 5", "updated", "0>5", "0>0"));
}

TEST_F(Entities, HandlersSeeEveryGroupUpToDateAndMayChangeEntities) {
    Group<Thing>& first = world.GetGroup(any.AllOf(Health));
    Group<Thing>& second = world.GetGroup(any.AllOf(Health).NoneOf(Dead));
    const auto shields = world.CreateCollector(any.AllOf(Shield));
    // Runs while Health is still being added. The second group must already hold the entity at
    // this point, although its own handlers have not been called yet. Setting Shield from in here
    // is a nested change, which the shields collector has to catch without the outer change losing
    // its remaining handlers.
    first.OnEntityAdded.Add(this, [&](auto&, Thing& thing, int, auto&) {
        events.push_back(second.ContainsEntity(thing) ? "current" : "stale");
        thing.Set(Shield);
    });
    second.OnEntityAdded.Add(this, [&](auto&, auto&, int, auto&) { events.push_back("second"); });

    world.Make({Health});

    EXPECT_THAT(events, ElementsAre("current", "second"));
    EXPECT_EQ(shields->Count(), 1);
}

// Eight kinds, so that a context can hold more groups than a word of bits.
constexpr std::string_view manyNames[] = {"K0", "K1", "K2", "K3", "K4", "K5", "K6", "K7"};

struct Wide : Context<Thing> {
    Wide() : Context({"Wide", manyNames}, 0) {}
};

TEST_F(Entities, ReplacementReachesTheGroupsThatStillHoldTheEntityInTheirOrder) {
    Wide wide;
    Thing& thing = wide.CreateEntity();
    for (int kind = 0; kind < 8; ++kind) thing.Set(kind);
    // Group m holds the kinds of m's bits, so that every odd one names kind 0.
    std::vector<Matcher<Thing>> matchers(80);
    // Index 0 is filled with null so that groups[m] belongs to matchers[m]; a matcher for 0 would
    // name no kind at all.
    std::vector<Group<Thing>*> groups{nullptr};
    for (int m = 1; m < 80; ++m) {
        for (int kind = 0; kind < 7; ++kind) {
            if ((m >> kind & 1) != 0) matchers[m] = matchers[m].AllOf(kind);
        }
        groups.push_back(&wide.GetGroup(matchers[m]));
    }
    std::vector<int> updated;
    // Starting at 3 in steps of 6 keeps m odd, so each of these groups names kind 0 and hears of
    // its replacement. Group 63 has the bits 0 to 5 and survives the removal of kind 6 that its
    // handler makes. Groups 69 and 75 also listen, but they have bit 6 and no longer hold the
    // entity when their turn would come, so the list ends at 63.
    for (int m = 3; m < 80; m += 6) {
        groups[m]->OnEntityUpdated.Add(this, [&, m](auto&, Thing& held, int, auto&, auto&) {
            updated.push_back(m);
            // Every group from 64 on names kind 6, and lets the entity go.
            if (m == 63) held.RemoveComponent(6);
        });
    }
    // A replacement counts as a removal for the group of 5 and as an addition for that of 7. The
    // group of 67 is 64 + 3, so it has let the entity go before it is reached, and that of 2 names
    // only kind 1. Two collectors hold the entity in the end, which is the retain count of 2.
    const auto whenRemoved = wide.CreateCollector(matchers[5].Removed());
    const auto whenAdded = wide.CreateCollector(matchers[7].Added());
    const auto late = wide.CreateCollector(matchers[67].Added());
    const auto unnamed = wide.CreateCollector(matchers[2].AddedOrRemoved());

    thing.Set(0, 1);

    EXPECT_THAT(updated, ElementsAre(3, 9, 15, 21, 27, 33, 39, 45, 51, 57, 63));
    EXPECT_THAT(Contents(*whenRemoved), ElementsAre(&thing));
    EXPECT_THAT(Contents(*whenAdded), ElementsAre(&thing));
    EXPECT_EQ(late->Count(), 0);
    EXPECT_EQ(unnamed->Count(), 0);
    EXPECT_EQ(thing.RetainCount(), 2);
}

// Past the first 256 groups and collectors, an entity's record of what holds it goes on outside the entity.
TEST_F(Entities, GroupsAndCollectorsPastTheFirstWordsOfBitsFollowTheEntity) {
    Wide wide;
    const auto kinds = [](int bits) {
        Matcher<Thing> matcher;
        for (int kind = 0; kind < 8; ++kind) {
            if ((bits >> kind & 1) != 0) matcher = matcher.AllOf(kind);
        }
        return matcher;
    };
    // Every set of kinds, and then any of some.
    std::vector<Matcher<Thing>> matchers;
    // This gives 255 matchers and the next loop 59 more, 314 in all, which takes the last ones
    // past the first 256.
    for (int bits = 1; bits < 256; ++bits) matchers.push_back(kinds(bits));
    for (int bits = 1; bits < 60; ++bits) matchers.push_back(Matcher<Thing>().AnyOf(kinds(bits)));
    std::vector<Group<Thing>*> groups;
    std::vector<CollectorPtr<Thing>> collectors;
    for (const auto& matcher : matchers) {
        groups.push_back(&wide.GetGroup(matcher));
        collectors.push_back(wide.CreateCollector(matcher));
    }
    Thing& thing = wide.CreateEntity();
    std::vector<bool> entered(matchers.size());
    // Takes each matcher's own answer before and after the step and demands that the group agrees.
    // A change from no match to match is noted in entered, since that is what a collector gathers
    // and keeps even after the entity leaves the group. An ASSERT that fails in here ends only
    // this lambda, not the test.
    const auto change = [&](auto step) {
        std::vector<bool> before;
        for (const auto& matcher : matchers) before.push_back(matcher.Matches(thing));
        step();
        for (std::size_t m = 0; m < matchers.size(); ++m) {
            const bool member = matchers[m].Matches(thing);
            ASSERT_EQ(groups[m]->ContainsEntity(thing), member) << m;
            ASSERT_EQ(groups[m]->Count(), member ? 1 : 0) << m;
            if (member && !before[m]) entered[m] = true;
        }
    };
    change([&] { thing.Set(7); });
    change([&] { thing.Set(1); });
    change([&] { thing.RemoveComponent(7); });
    change([&] { thing.Set(5); });
    change([&] { thing.Set(0); });

    int gathered = 0;
    for (std::size_t m = 0; m < matchers.size(); ++m) {
        ASSERT_EQ(collectors[m]->Count(), entered[m] ? 1 : 0) << m;
        ASSERT_EQ(thing.IsRetainedBy(collectors[m].get()), entered[m]) << m;
        gathered += entered[m] ? 1 : 0;
    }
    EXPECT_TRUE(entered.back());
    // Each collector that saw the entity enter holds one retain. The steps enter 9 of the groups
    // that want all their kinds: {7}, {1}, {1,7}, {5}, {1,5}, {0}, {0,1}, {0,5} and {0,1,5}. Of
    // the 59 others, 7 name only kinds out of 2, 3 and 4 and stay empty, so 9 + 52 = 61.
    EXPECT_EQ(thing.RetainCount(), gathered);

    // A replacement reaches a late group's collector once, and destruction empties every group.
    collectors.back()->ClearCollectedEntities();
    // The last matcher comes from bits 59, which is 32 + 16 + 8 + 2 + 1 and so names kind 0. Both
    // replacements reach its collector, and the entity is still counted once.
    thing.Set(0, 2);
    thing.Set(0, 3);
    EXPECT_EQ(collectors.back()->Count(), 1);
    thing.Destroy();
    for (Group<Thing>* group : groups) ASSERT_EQ(group->Count(), 0);
    // A destroyed entity stays retained by the collectors that gathered it. Only when the last of
    // them is cleared does it become reusable.
    for (auto& collector : collectors) collector->ClearCollectedEntities();
    EXPECT_EQ(thing.RetainCount(), 0);
    EXPECT_EQ(wide.ReusableEntitiesCount(), 1);
}

constexpr std::string_view roomyNames[] = {"R0", "R1", "R2",  "R3",  "R4",  "R5",  "R6",  "R7",
                                           "R8", "R9", "R10", "R11", "R12", "R13", "R14", "R15"};

struct Roomy : Context<Thing> {
    Roomy() : Context({"Roomy", roomyNames}, 0) {}
};

// Matchers of every role, alone and mixed, a kind in two roles, and matchers of more kinds than a group's short form
// of its terms holds.
TEST_F(Entities, GroupsOfEveryShapeOfMatcherFollowTheEntityThroughComingsAndGoings) {
    Roomy roomy;
    std::uint32_t seed = 7;
    // A small generator with a fixed seed, so every run makes the same matchers and steps and a
    // failing step can be met again. Unsigned overflow wraps by definition, and the shift leaves
    // out the low bits, which vary least in such a generator.
    const auto next = [&](std::uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    std::vector<Matcher<Thing>> matchers;
    for (int m = 0; m < 150; ++m) {
        Matcher<Thing> matcher;
        // From a few named kinds to all of them.
        const std::uint32_t named = 1 + m % 16;
        for (int kind = 0; kind < 16; ++kind) {
            // A kind is kept when the draw lies below named: with named 1 that is about one kind
            // in sixteen, with 16 it is all of them.
            if (next(16) >= named) continue;
            switch (next(4)) {
                case 0: matcher = matcher.AllOf(kind); break;
                case 1: matcher = matcher.AnyOf(kind); break;
                case 2: matcher = matcher.NoneOf(kind); break;
                default: matcher = matcher.AnyOf(kind).NoneOf(kind); break;
            }
        }
        // Drawing few kinds may leave none, and a matcher that names nothing is dropped.
        if (matcher.Kinds().any()) matchers.push_back(matcher);
    }
    std::vector<Group<Thing>*> groups;
    for (const auto& matcher : matchers) groups.push_back(&roomy.GetGroup(matcher));
    ASSERT_GT(std::ranges::count_if(matchers, [](const auto& matcher) { return matcher.Kinds().count() > 9; }), 10);

    // A group of only absences takes a new entity at the first change of a kind that it names.
    Thing& thing = roomy.CreateEntity();
    std::vector<bool> current(matchers.size());
    for (int step = 0; step < 400; ++step) {
        const int kind = static_cast<int>(next(16));
        // A kind the entity has is removed about half the time and otherwise replaced; one it
        // lacks is added. The second draw is made only when the kind is present, so the sequence
        // of draws depends on the entity's state.
        if (thing.HasComponent(kind) && next(2) == 0)
            thing.RemoveComponent(kind);
        else
            thing.Set(kind);
        for (std::size_t m = 0; m < matchers.size(); ++m) {
            if (matchers[m].Kinds()[kind]) current[m] = true;
            const bool member = current[m] && matchers[m].Matches(thing);
            ASSERT_EQ(groups[m]->ContainsEntity(thing), member) << step << " " << m;
        }
    }
}

TEST_F(Entities, CollectorHoldsEachEntityOnceInOrderOfFirstCollection) {
    Thing& a = world.Make({Shield});
    Thing& b = world.CreateEntity();
    // The entity a got its Shield before this collector was made, so only the later loss of it
    // counts. The collector then gathers b, next a, and b once more without moving it. Being
    // retained, b stays in the list after its destruction, though without components.
    const auto collector = world.CreateCollector(any.AllOf(Health), any.AllOf(Shield).Removed());

    b.Set(Health);
    a.RemoveComponent(Shield);
    b.Set(Health);
    b.Destroy();
    EXPECT_THAT(Contents(*collector), ElementsAre(&b, &a));
    EXPECT_FALSE(b.HasComponent(Health));

    // Deactivating also empties the collector and gives back its retains, so a is held by nobody;
    // the change below goes unnoticed until the collector is activated again.
    collector->Deactivate();
    a.Set(Health);
    EXPECT_EQ(collector->Count(), 0);
    EXPECT_EQ(a.RetainCount(), 0);

    collector->Activate();
    a.Set(Health);
    EXPECT_THAT(Contents(*collector), ElementsAre(&a));

    // A collector made after another is gone starts with nothing gathered, and the first's own is let go.
    Thing& c = world.Make({Health});
    auto gone = world.CreateCollector(any.AllOf(Health));
    c.Set(Health);
    a.Set(Health);
    gone.reset();
    // Both collectors had gathered c. Once the second is gone, the one retain left is that of the
    // first.
    EXPECT_EQ(c.RetainCount(), 1);
    const auto next = world.CreateCollector(any.AllOf(Health));
    a.Set(Health);
    c.Set(Health);
    a.Set(Health);
    EXPECT_THAT(Contents(*next), ElementsAre(&a, &c));
    EXPECT_THAT(Contents(*collector), ElementsAre(&a, &c));
}

// A replacement marks by the table as a handler would, after the groups and before the handlers, and stops where a
// handler would stop being called: its owner gone, the entity destroyed or reused, or the marks taken off.
TEST_F(Entities, ReplacementMarksSetTheirBitsWhereAHandlerWouldBeCalled) {
    struct Marked : Number {
        std::uint64_t Word = 0;
    };
    ReplacementMarks marks;
    marks.Holder = Dead;
    marks.Word = [](IComponent& holder) -> std::uint64_t& { return static_cast<Marked&>(holder).Word; };
    // Kinds at -1 set no bit. Health is mapped to bit 3, so a replacement of it turns the word
    // from 0 to 8.
    marks.Bits.fill(-1);
    marks.Bits[Health] = 3;
    const auto word = [](Thing& thing) { return thing.GetComponent<Marked>(Dead).Word; };
    // The holder is added directly because Set would create a plain Number, and the cast to Marked
    // needs the real type. The reference is wrapped since a lambda with a deduced return type
    // would otherwise return a copy of the entity.
    const auto marked = [](Thing& thing) {
        thing.AddComponent(Dead, thing.CreateComponent<Marked>(Dead));
        return std::ref(thing);
    };

    Thing& thing = marked(world.Make({Shield}));
    auto owner = std::make_unique<Engine::Tracked>();
    thing.MarkReplacements(owner.get(), &marks);
    thing.OnComponentReplaced.Add(this, [&](Entity& entity, int, auto&, auto&) {
        events.push_back(std::to_string(word(static_cast<Thing&>(entity))));
    });
    thing.Set(Health);  // Added, not replaced.
    thing.Set(Shield);  // Not mapped.
    EXPECT_EQ(word(thing), 0u);
    thing.Set(Health, 1);
    EXPECT_EQ(word(thing), 8u);
    // The handler reads 0 when Shield is replaced and 8 when Health is, so the bit is already set
    // when the handler is called.
    EXPECT_THAT(events, ElementsAre("0", "8"));

    world.GetGroup(any.AllOf(Health));
    thing.GetComponent<Marked>(Dead).Word = 0;
    owner.reset();
    thing.Set(Health, 2);
    EXPECT_EQ(word(thing), 0u);

    owner = std::make_unique<Engine::Tracked>();
    thing.MarkReplacements(owner.get(), &marks);
    thing.MarkReplacements(owner.get(), nullptr);
    thing.Set(Health, 3);
    EXPECT_EQ(word(thing), 0u);
    EXPECT_EQ(thing.ReplacementMarksInUse(), nullptr);

    // Without the holder a replacement fails as a handler's lookup of it would.
    thing.MarkReplacements(owner.get(), &marks);
    thing.RemoveComponent(Dead);
    EXPECT_THROW(thing.Set(Health, 4), Engine::InvalidOperationError);

    thing.Destroy();
    EXPECT_EQ(thing.ReplacementMarksInUse(), nullptr);
    Thing& reused = marked(world.Make({Health}));
    // The marks belong to one life of an entity. The same object comes back here, so a mark that
    // survived the destruction would set the word on the replacement below.
    ASSERT_EQ(&reused, &thing);
    reused.Set(Health, 5);
    EXPECT_EQ(word(reused), 0u);
}

TEST_F(Entities, DestroyedEntityIsReusedOnlyWhenNothingHoldsIt) {
    Thing& thing = world.Make({Health});
    Handle<Thing> handle = thing;
    // Three holds are placed: the handle, a plain retain and a user retain. The last two are kept
    // apart, so one owner may have both. The destroy handler gives back the plain one and still
    // sees the components, as the recorded name "Entity_0(Health)" shows.
    thing.Retain(this);
    thing.UserRetain(this);
    thing.OnDestroyEntity.Add(this, [&](Entity& dying) {
        events.push_back(dying.FullName());
        dying.Release(this);
    });

    thing.Destroy();
    thing.UserRelease(this);
    EXPECT_NE(&world.CreateEntity(), &thing);
    EXPECT_FALSE(handle->IsEnabled());

    handle = nullptr;
    // With the handle gone nothing holds the object, so the next entity is the same one under a
    // new number: 0 was its first life and 1 the entity made in between. Destroying it again adds
    // no event, because handlers do not carry over into the next life.
    EXPECT_EQ(&world.CreateEntity(), &thing);
    EXPECT_EQ(thing.FullName(), "Entity_2()");
    thing.Destroy();
    EXPECT_THAT(events, ElementsAre("Entity_0(Health)"));
}

TEST_F(Entities, ComponentsArePooledPerKind) {
    Thing& thing = world.CreateEntity();
    thing.Set(Health, 9);
    IComponent* instance = &thing.GetComponent(Health);
    thing.RemoveComponent(Health);

    EXPECT_NE(&thing.CreateComponent<Number>(Shield), instance);
    EXPECT_EQ(&thing.CreateComponent<Number>(Health), instance);
}

// The latest given back is taken first, however many wait.
TEST_F(Entities, SparesAreTakenLatestFirst) {
    std::vector<Thing*> things;
    std::vector<IComponent*> given;
    for (int value = 0; value < 3; ++value) {
        things.push_back(&world.CreateEntity());
        things.back()->Set(Health, value);
        given.push_back(&things.back()->GetComponent(Health));
    }
    for (Thing* thing : things) thing->RemoveComponent(Health);

    // The spares went back in the order 0, 1, 2 and must come out as 2, 1, 0. A fourth request
    // finds none left and gets an instance that was not among them.
    for (auto spare = given.rbegin(); spare != given.rend(); ++spare) {
        EXPECT_EQ(&things[0]->CreateComponent<Number>(Health), *spare);
    }
    EXPECT_THAT(given, Not(Contains(&things[0]->CreateComponent<Number>(Health))));
}

TEST_F(Entities, HandlesAndCollectorsOutliveTheirContext) {
    auto gone = std::make_unique<World>();
    const auto collector = gone->CreateCollector(any.AllOf(Health));
    const Handle<Thing> handle = gone->Make({Health});
    // A second entity is left with a user retain that is never given back, so the context goes
    // while it is still held from outside.
    gone->Make({Health}).UserRetain(this);

    gone.reset();

    EXPECT_FALSE(handle->IsEnabled());
    EXPECT_FALSE(handle->HasComponent(Health));
    EXPECT_EQ(collector->Count(), 0);
}

struct Healer : ReactiveSystem<Thing> {
    using ReactiveSystem::Execute;
    using ReactiveSystem::ReactiveSystem;

    CollectorPtr<Thing> GetCollector(Context<Thing>& context) override {
        return context.CreateCollector(any.AllOf(Health));
    }
    bool Filter(Thing& thing) override { return thing.HasComponent(Health); }

    void Execute(const EntityList<Thing>& things) override {
        Runs.push_back(things);
        // The first run changes its own entity, which must wait for the next run instead of
        // growing this one. The second run throws after noting its list.
        if (Runs.size() == 1) things.front()->Set(Health, 1);
        if (Runs.size() == 2) throw Engine::InvalidOperationError();
    }

    std::vector<EntityList<Thing>> Runs;
};

TEST_F(Entities, ReactiveSystemFiltersWhenItRunsAndKeepsItsOwnChangesForLater) {
    const auto healer = MakeSystem<Healer>(world);
    Thing& a = world.Make({Health});
    world.Make({Health}).Destroy();
    Thing& c = world.Make({Health});

    healer->Execute();
    EXPECT_THROW(healer->Execute(), Engine::InvalidOperationError);
    healer->Execute();

    // The destroyed entity has lost Health by the time the filter runs and is left out. The third
    // call finds nothing collected and adds no run. The throw in the second still gave back its
    // retain, as the count of 0 below shows.
    EXPECT_THAT(healer->Runs, ElementsAre(ElementsAre(&a, &c), ElementsAre(&a)));
    EXPECT_EQ(a.RetainCount(), 0);
    EXPECT_EQ(world.ReusableEntitiesCount(), 1);
}

// Holds what it runs on by one retain of its own, which it takes over from its collector.
struct Counter : ReactiveSystem<Thing> {
    using ReactiveSystem::Execute;
    using ReactiveSystem::ReactiveSystem;

    CollectorPtr<Thing> GetCollector(Context<Thing>& context) override {
        auto collector = context.CreateCollector(any.AllOf(Health));
        Collected = collector.get();
        return collector;
    }
    // The throw comes before any entity is judged, so nothing of the collector may have been
    // consumed by then.
    bool Filter(Thing& thing) override {
        if (Throws) throw Engine::InvalidOperationError();
        return thing.HasComponent(Health) && !thing.HasComponent(Dead);
    }

    void Execute(const EntityList<Thing>& things) override {
        for (Thing* thing : things) {
            // Counts 1 for the run's own hold; after the change the collector has gathered the
            // entity again and the count is 2.
            Retains.push_back(thing->RetainCount());
            thing->Set(Health, 2);
            Retains.push_back(thing->RetainCount());
        }
    }

    Collector<Thing>* Collected = nullptr;
    bool Throws = false;
    std::vector<int> Retains;
};

TEST_F(Entities, ReactiveSystemRetainsWhatItRunsOnOnceAndAFailingFilterLeavesTheCollectorWhole) {
    const auto counter = MakeSystem<Counter>(world);
    Thing& a = world.Make({Health});
    Thing& b = world.Make({Health, Dead});
    Thing& c = world.Make({Health});

    counter->Throws = true;
    EXPECT_THROW(counter->Execute(), Engine::InvalidOperationError);
    EXPECT_THAT(Contents(*counter->Collected), ElementsAre(&a, &b, &c));
    EXPECT_EQ(a.RetainCount(), 1);

    counter->Throws = false;
    counter->Execute();
    // Its own changes are collected again while it holds the entity.
    EXPECT_THAT(counter->Retains, ElementsAre(1, 2, 1, 2));
    EXPECT_THAT(Contents(*counter->Collected), ElementsAre(&a, &c));
    EXPECT_EQ(a.RetainCount(), 1);
    EXPECT_EQ(b.RetainCount(), 0);
    EXPECT_TRUE(c.IsRetainedBy(counter->Collected));

    b.Destroy();
    EXPECT_EQ(world.ReusableEntitiesCount(), 1);
}

// Counts its calls and runs, and notes the values of what it runs on.
struct Tally : ReactiveSystem<Thing> {
    using ReactiveSystem::ReactiveSystem;

    // Counts before handing on, so even a call with nothing collected is seen. That makes a pass
    // that skips the system distinguishable from one that calls it in vain.
    void Execute() override {
        ++Calls;
        ReactiveSystem::Execute();
    }
    CollectorPtr<Thing> GetCollector(Context<Thing>& context) override {
        return context.CreateCollector(any.AllOf(Health));
    }
    // Drops destroyed entities, whose Health is gone and whose lookup in the run would throw.
    bool Filter(Thing& thing) override { return thing.IsEnabled(); }
    void Execute(const EntityList<Thing>& things) override {
        for (Thing* thing : things) Seen.push_back(thing->GetComponent<Number>(Health).Value);
    }

    int Calls = 0;
    std::vector<int> Seen;
};

// Runs another system over the same entities inside its own run, and destroys what it runs on.
struct Nesting : ReactiveSystem<Thing> {
    using ReactiveSystem::Execute;
    explicit Nesting(Context<Thing>& context) : ReactiveSystem(context), world(context) {}

    CollectorPtr<Thing> GetCollector(Context<Thing>& context) override {
        return context.CreateCollector(any.AllOf(Shield));
    }
    bool Filter(Thing&) override { return true; }
    void Execute(const EntityList<Thing>& things) override {
        // The inner system runs first, while the entity is still alive and the outer run holds it.
        // The count of 1 taken afterwards is then the outer hold alone.
        Inner->Execute();
        for (Thing* thing : things) {
            Retains.push_back(thing->RetainCount());
            thing->Destroy();
        }
        // Made while this run still holds the entities it destroyed, so the new entity must be a
        // different object.
        Made = &world.CreateEntity();
    }

    Context<Thing>& world;
    IExecuteSystem* Inner = nullptr;
    Thing* Made = nullptr;
    std::vector<int> Retains;
};

// Two runs at once hold the entity each, and one that is destroyed in a run is reused only once both let go.
TEST_F(Entities, NestedRunsEachHoldTheEntityUntilTheyEnd) {
    const auto tally = MakeSystem<Tally>(world);
    const auto nesting = MakeSystem<Nesting>(world);
    nesting->Inner = tally.get();
    Thing& thing = world.Make({Health, Shield});
    const Thing* const object = &thing;

    nesting->Execute();
    // The inner run held it too, and gave it back.
    EXPECT_THAT(tally->Seen, ElementsAre(0));
    EXPECT_THAT(nesting->Retains, ElementsAre(1));
    ASSERT_NE(nesting->Made, nullptr);
    EXPECT_NE(nesting->Made, object);
    EXPECT_EQ(world.ReusableEntitiesCount(), 1);
    EXPECT_EQ(&world.CreateEntity(), object);
}

// Changes the entity in its run, ahead of the tally in the pass.
struct Poke : IExecuteSystem {
    void Execute() override {
        // Acts once and then forgets the entity, so later passes leave the tally's collector
        // alone.
        if (Next && Next->IsEnabled()) Next->Set(Health, Value);
        Next = nullptr;
    }

    Thing* Next = nullptr;
    int Value = 0;
};

// A pass reads whether a reactive system collected anything instead of calling it, and so must follow its collector
// through every way that fills or empties it.
TEST_F(Entities, PassCallsAReactiveSystemOnlyWhileItsCollectorHoldsSomething) {
    const auto tally = MakeSystem<Tally>(world);
    Poke poke;
    Systems pass;
    // The order of adding is the order of running: what Poke changes is seen by the tally in the
    // same pass.
    pass.Add(poke).Add(*tally);
    Thing& thing = world.CreateEntity();

    pass.Execute();
    EXPECT_EQ(tally->Calls, 0);
    thing.Set(Health, 1);
    pass.Execute();
    pass.Execute();
    poke.Next = &thing;
    poke.Value = 2;
    pass.Execute();
    // The first pass after the change to 1 calls the tally and the next one does not; Poke's
    // change to 2 brings the second call.
    EXPECT_THAT(tally->Seen, ElementsAre(1, 2));
    EXPECT_EQ(tally->Calls, 2);

    // The change to 3 falls while the collector is inactive, and the one to 4 is gathered but
    // cleared before the pass. Neither may lead to a call.
    tally->Deactivate();
    thing.Set(Health, 3);
    pass.Execute();
    tally->Activate();
    thing.Set(Health, 4);
    tally->Clear();
    pass.Execute();
    EXPECT_EQ(tally->Calls, 2);

    // A collector made again shows its own.
    thing.Set(Health, 5);
    // The change to 5 was gathered by the old collector and is dropped with it. The pass must
    // follow the new one, which first gathers at 6.
    tally->PostConstruct();
    pass.Execute();
    thing.Set(Health, 6);
    pass.Execute();
    pass.Execute();
    EXPECT_THAT(tally->Seen, ElementsAre(1, 2, 6));
    EXPECT_EQ(tally->Calls, 3);
}

}  // namespace ContextTest
