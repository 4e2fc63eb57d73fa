/*
 * Drives subjects, properties, commands, containers and timers with small integers and compares
 * what their subscribers record. Handlers append to the fixture's Seen, so one comparison covers
 * the values, their order and how often they came. Negative marks mostly stand for completion,
 * reset or a call that must not happen. Several tests change or destroy the source while it is
 * still delivering.
 */
#include <gtest/gtest.h>

#include "platform/base/loop.h"
#include "platform/rx/collection.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/dictionary.h"
#include "platform/rx/property.h"
#include "platform/rx/sources.h"

namespace Rx {

// Being Tracked lets the fixture serve as the owner passed to each Subscribe call.
struct Streams : testing::Test, Engine::Tracked {
    void Note(int value) { Seen.push_back(value); }

    using Ints = std::vector<int>;
    Ints Seen;
};

TEST_F(Streams, SubscribersMayComeAndGoDuringDelivery) {
    Subject<int> subject;
    Engine::Subscription first, second;
    first = subject.Subscribe(this, [&](int value) {
        // The handler uses its captures after disposing its own subscription, so the callable has
        // to live until it returns. The second subscriber is dropped before its turn, and the new
        // one misses the value in flight, which leaves 1 and then 102.
        first.Dispose();
        second.Dispose();
        subject.Subscribe(this, [&](int later) { Note(100 + later); });
        Note(value);
    });
    second = subject.Subscribe(this, &Streams::Note);
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(Seen, (Ints{1, 102}));
}

TEST_F(Streams, SubscriberMayDestroyTheSubjectAndOtherOwners) {
    auto subject = std::make_unique<Subject<int>>();
    auto other = std::make_unique<Engine::Tracked>();
    // Delivery must outlast the subject itself. The handler owned by other is skipped because its
    // owner is gone, while the last one still receives 7.
    subject->Subscribe(this, [&] { subject.reset(), other.reset(); });
    subject->Subscribe(other.get(), [&] { Note(-1); });
    Engine::Subscription last = subject->Subscribe(this, &Streams::Note);
    subject->OnNext(7);
    // Disposing has to work even though the subject no longer exists.
    last.Dispose();
    EXPECT_EQ(Seen, Ints{7});
}

TEST_F(Streams, FailureReachesThePublisherAndTheSubscriptionSurvives) {
    ReactiveCommand<int> command;
    command.Subscribe(this, [&](int value) {
        if (value < 0) throw Engine::ArgumentError();
        Note(value);
        // Nested calls run inside the outer delivery. Noting before recursing gives 2, 1, 0, and
        // the condition stops the chain at zero.
        if (value > 0) command.Execute(value - 1);
    });
    EXPECT_THROW(command.Execute(-1), Engine::ArgumentError);
    command.Execute(2);
    EXPECT_EQ(Seen, (Ints{2, 1, 0}));
}

TEST_F(Streams, PropertyReplaysDropsEqualValuesAndCompletes) {
    ReactiveProperty<int> property(3);
    property.Subscribe(this, &Streams::Note, [&] { Note(-1); });
    property.SetValue(3);
    property.SetValue(4);
    property.SetValueAndForceNotify(4);
    property.Dispose();
    // Setting a value after disposal neither notifies nor throws, so the completion mark stays
    // last.
    property.SetValue(5);
    EXPECT_EQ(Seen, (Ints{3, 4, 4, -1}));
}

TEST_F(Streams, ListPropertyWithoutValueIsSilentThenAlwaysNotifies) {
    ReactiveProperty<Ints> property(NoValue);
    property.Subscribe(this, [&](const Ints& list) { Note(list.at(0)); });
    property.SetValue({1});
    // An equal list is delivered again, unlike an equal int, which the property drops.
    property.SetValue({1});
    EXPECT_EQ(Seen, (Ints{1, 1}));
}

TEST_F(Streams, OperatorsChain) {
    ReactiveProperty<int> property(1);
    property.First().Subscribe(this, &Streams::Note, [&] { Note(-1); });
    // First has taken the replayed 1, completed and let go of the property.
    EXPECT_FALSE(property.HasObservers());
    // Skip swallows the replayed 1, and 3 fails the filter. StartWith comes last in the chain, so
    // its 5 is neither filtered nor multiplied.
    property.Skip(1)
        .Where([](int value) { return value % 2 == 0; })
        .Select([](int value) { return value * 10; })
        .StartWith(5)
        .Subscribe(this, &Streams::Note);
    for (int value : {2, 3, 4}) property.SetValue(value);
    EXPECT_EQ(Seen, (Ints{1, -1, 5, 20, 40}));
}

TEST_F(Streams, GroupIsReusableAfterClearButNotAfterDispose) {
    CompositeDisposable group;
    const auto add = [&](int mark) { group.Add(Engine::Subscription(this, [this, mark] { Note(mark); })); };
    add(1);
    add(2);
    group.Clear();
    add(3);
    EXPECT_EQ(Seen, (Ints{1, 2}));
    group.Dispose();
    // A disposed group disposes whatever is added at once, so 4 is noted without another call.
    add(4);
    EXPECT_EQ(Seen, (Ints{1, 2, 3, 4}));
}

TEST_F(Streams, ContainersReportAfterTheChangeEvenWhenNothingDiffers) {
    ReactiveCollection<int> list;
    // Counting inside the handler gives 1 and then 2, which shows that the item is already in the
    // list.
    list.ObserveAdd().Subscribe(this, [&] { Note(list.Count()); });
    list.ObserveReset().Subscribe(this, [&] { Note(-1); });
    list.ObserveReplace().Subscribe(this, [&](const CollectionReplaceEvent<int>& event) { Note(event.OldValue); });
    list.Clear();
    list.Add(7);
    list.Add(8);
    list.Set(0, 7);
    list.Move(0, 1);
    EXPECT_EQ(list.Items(), (Ints{8, 7}));
    EXPECT_THROW(list.Move(0, 2), Engine::ArgumentOutOfRangeError);

    ReactiveDictionary<int, int> dictionary;
    dictionary.ObserveRemove().Subscribe(this,
                                         [&](const DictionaryRemoveEvent<int, int>& event) { Note(event.Value); });
    dictionary.Set(5, 50);
    EXPECT_THROW(dictionary.Add(5, 51), Engine::ArgumentError);
    dictionary.Remove(5);
    // The key is already gone, so nothing is reported and 50 appears only once.
    dictionary.Remove(5);
    EXPECT_EQ(Seen, (Ints{-1, 1, 2, 7, 50}));
}

TEST_F(Streams, TimerFiresOnceAndEventStreamDetaches) {
    Engine::Subscription timer;
    // The variable is declared beforehand so that the handler can dispose its own subscription
    // while it runs.
    timer = Timer(1).Subscribe(this, [&] { Note(0), timer.Dispose(); });
    Engine::Loop::RunFor(0.9f);
    EXPECT_TRUE(Seen.empty());
    Engine::Loop::RunFor(2);

    Engine::Event<int> event;
    Engine::Subscription relay = FromEvent(this, event).Subscribe(this, &Streams::Note);
    event(1);
    relay.Dispose();
    event(2);
    EXPECT_EQ(Seen, (Ints{0, 1}));
}

}  // namespace Rx
