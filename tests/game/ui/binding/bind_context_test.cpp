/*
 * Checks how a BindContext joins model values and view listeners through cells, each found by key
 * and type. Tests bind a property, subject or collection, then listen or bind again under the same
 * key, and many record what arrives in Seen, so that order and repeats are checked too. Later
 * tests add contracts, which turn items into sub contexts, and some cover failures such as changes
 * from inside a delivery and endless feedback.
 */
#include "game/ui/binding/bind_context.h"

#include <gtest/gtest.h>

#include "platform/base/loop.h"
#include "tests/support/log_capture.h"

namespace GameCore::UserInterfaceFramework::DataBinding {

struct NumberItem : IDataContext, Engine::Tracked {
    explicit NumberItem(int number) : Number(number) {}

    void Bind(BindContext& context) override {
        context.Bind("Number", Number);
        context.WhenFinalize().Subscribe(this, [this] { ++Finalized; });
    }

    Rx::ReactiveProperty<int> Number;
    int Finalized = 0;
};

struct Contexts : testing::Test, Engine::Tracked {
    using Ints = std::vector<int>;

    void Note(int value) { Seen.push_back(value); }

    // A fresh bind delivers the current value at once, so binding and disposing in turn reads one
    // number from each row. Seen is emptied first, so earlier notes are lost.
    Ints NumbersOf(const std::vector<BindContextPtr>& rows) {
        Seen.clear();
        for (const BindContextPtr& row : rows) row->Bind<int>("Number", this, &Contexts::Note).Dispose();
        return Seen;
    }

    BindContextPtr Context = BindContext::Pool().Rent();
    Ints Seen;
};

TEST_F(Contexts, CellIsNamedByKeyInAnyCaseAndByTypeAndNotInherited) {
    Rx::ReactiveProperty<int> score(5);
    Context->BindText("Score", score);
    std::string text;
    Context->Bind<int>("sCORE", this, &Contexts::Note);
    // A float under the same key is a cell of its own, and a sub context does not look in its
    // parent, so neither -1 nor -2 is noted.
    Context->Bind<float>("Score", this, [&] { Note(-1); });
    Context->SubContext()->Bind<int>("Score", this, [&] { Note(-2); });
    Context->Bind<Formattable>("Score", this, [&](const Formattable& value) { text = value.Text("D3"); });
    score.SetValueAndForceNotify(5);
    EXPECT_EQ(Seen, (Ints{5, 5}));
    EXPECT_EQ(text, "005");
}

TEST_F(Contexts, TwoWayBindTakesTheCellsValueAndDoesNotEcho) {
    Rx::ReactiveProperty<int> first(1), second(2);
    Context->Bind("Key", first, RelationType::TwoWay);
    Context->Bind("Key", second, RelationType::TwoWay);
    EXPECT_EQ(second.Value(), 1);
    Context->Bind<int>("Key", this, &Contexts::Note);
    // 3 is noted once: the change reaches first and the listener but does not come round again
    // through second.
    second.SetValue(3);
    EXPECT_EQ(first.Value(), 3);
    EXPECT_EQ(Seen, (Ints{1, 3}));
}

TEST_F(Contexts, ChangeFromInsideADeliveryFailsAndLeavesTheBindUsable) {
    Rx::Subject<int> outer, inner;
    Context->Trigger("Key", outer);
    Context->Trigger("Key", inner);
    // Value 0 fires the key's other trigger during its own delivery; the error climbs out through
    // outer.OnNext, and the nested 1 is never noted.
    Context->Signal<int>("Key", this, [&](int value) { value == 0 ? inner.OnNext(1) : Note(value); });
    EXPECT_THROW(outer.OnNext(0), Engine::InvalidOperationError);
    outer.OnNext(2);
    EXPECT_EQ(Seen, Ints{2});
}

TEST_F(Contexts, FinalisingFromInsideAClickEndsEveryBind) {
    Rx::ReactiveProperty<int> bound, released;
    Rx::Subject<> click;
    Context->Bind("Bound", bound, RelationType::OneWay);
    Context->Bind("Released", released, RelationType::OneWay).Dispose();
    Context->Trigger("Click", click);
    // The context goes back to the pool in mid-delivery: the running handler still finishes and
    // notes 1, while the second click finds nobody.
    Context->Signal("Click", this, [&] { BindContext::Pool().Return(Context), Note(1); });
    click.OnNext();
    click.OnNext();
    Engine::Loop::Step();
    EXPECT_EQ(Seen, Ints{1});
    EXPECT_TRUE(bound.IsDisposed());
    EXPECT_FALSE(released.IsDisposed());
    EXPECT_FALSE(click.HasObservers());
}

TEST_F(Contexts, CollectingFormSkipsBlankKeysAndViewOnlyKeysAreListed) {
    Rx::CompositeDisposable binds;
    Context->Signal("Ok", this, [] {});
    // From here on binds count as the view's. The signal Ok was already asked for outside the view
    // and so has a match; the bool of that name has only the view.
    const BindContext::ViewSide side(*Context);
    EXPECT_FALSE(Context->Into(binds).Signal(" ", this, [] {}));
    EXPECT_TRUE(Context->Into(binds).Signal("Ok", this, [] {}));
    EXPECT_TRUE(Context->Into(binds).Bind<bool>("Ok", this, [] {}));
    EXPECT_EQ(binds.Count(), 2);
    EXPECT_EQ(Context->UnmatchedKeys(), std::vector<std::string>{"Ok: ReactiveValue<bool>"});
}

TEST_F(Contexts, BoundListsStayIdenticalAndHearInRingOrder) {
    Rx::ReactiveCollection<int> lists[3];
    for (int i = 0; i < 3; ++i) {
        Context->BindCollection("List", lists[i]);
        lists[i].ObserveAdd().Subscribe(this, [this, i] { Note(i); });
    }
    lists[1].Add(10);
    // Delivery starts behind the list that changed and wraps round, so for list 1 the order is 2,
    // 0 and then 1 itself.
    EXPECT_EQ(Seen, (Ints{2, 0, 1}));
    lists[0].Add(20);
    lists[2].Add(30);
    lists[0].Move(0, 2);
    lists[1].Set(0, 21);
    lists[2].RemoveAt(1);
    for (const auto& list : lists) EXPECT_EQ(list.Items(), (Ints{21, 10}));

    Rx::ReactiveCollection<int> taking({1}), giving({2}), merging;
    Context->BindCollection("List", taking);
    EXPECT_EQ(taking.Items(), (Ints{21, 10}));
    // By default a newcomer takes over the cell's items; ReplaceScope turns that round and gives
    // the other lists its 2.
    Context->BindCollection("List", giving, CollectionMargeOption::ReplaceScope);
    EXPECT_THROW(Context->BindCollection("List", merging, CollectionMargeOption::Merge), Engine::NotImplementedError);
    giving.Add(3);
    EXPECT_EQ(lists[0].Items(), (Ints{2, 3}));
}

TEST_F(Contexts, EndlessListFeedbackHitsTheDepthLimit) {
    Rx::ReactiveCollection<int> source;
    Context->BindCollection("List", source);
    const auto rebind = [&](const auto& self) -> void {
        auto listener = std::make_shared<Rx::ReactiveCollection<int>>();
        Context->Retain(listener);
        Context->BindCollection("List", *listener);
        // Each reset binds a fresh listener and clears source again from inside the delivery, so
        // the nesting grows until the limit throws. First() lets a listener do this once; Retain
        // keeps it alive after the local pointer is gone.
        listener->ObserveReset().First().Subscribe(this, [&] { self(self), source.Clear(); });
    };
    rebind(rebind);
    EXPECT_THROW(source.Clear(), BindContextException);
}

TEST_F(Contexts, MergedDictionaryGivesNewKeysAndTakesTheRest) {
    using Entries = std::vector<std::pair<std::string, int>>;
    Rx::ReactiveDictionary<std::string, int> first, second;
    Context->BindDictionary("Map", first);
    first.Add("a", 1);
    second.Add("a", 9);
    second.Add("b", 2);
    Context->BindDictionary("Map", second, CollectionMargeOption::Merge);
    // The shared key takes the cell's value, 1 over 9, while b is new to the cell and travels the
    // other way.
    EXPECT_EQ(second.Entries(), (Entries{{"a", 1}, {"b", 2}}));
    second.Set("b", 3);
    second.Remove("a");
    EXPECT_EQ(first.Entries(), (Entries{{"b", 3}}));
}

TEST_F(Contexts, EachItemHasASubContextUntilItLeavesTheList) {
    Rx::ReactiveCollection<std::shared_ptr<NumberItem>> items;
    Rx::ReactiveCollection<BindContextPtr> rows;
    Context->BindCollection("Rows", items);
    for (int number : {1, 2, 3}) items.Add(std::make_shared<NumberItem>(number));
    Context->CollectionToSubContextContract<NumberItem>("Rows");
    Context->BindCollection("Rows", rows);
    EXPECT_FALSE(rows[0]->ReturnContext(rows[1]));

    // Held here so that its count can be read after it leaves the list.
    const auto removed = items[1];
    items.RemoveAt(1);
    items.Set(0, std::make_shared<NumberItem>(4));
    items.Move(0, 1);
    EXPECT_EQ(removed->Finalized, 1);
    EXPECT_EQ(NumbersOf(rows.Items()), (Ints{3, 4}));

    const Testing::LogCapture log;
    rows.RemoveAt(0);
    // With a row removed by hand, this change no longer reaches rows: one of the two stays, and an
    // error is logged.
    items.Clear();
    EXPECT_EQ(rows.Count(), 1);
    EXPECT_TRUE(log.HasError(":BindContext was changed"));
}

TEST_F(Contexts, DictionaryContractConvertsOnlyLaterEntries) {
    Rx::ReactiveDictionary<int, std::shared_ptr<NumberItem>> items;
    Rx::ReactiveDictionary<int, BindContextPtr> rows;
    Context->BindDictionary("Rows", items);
    items.Add(1, std::make_shared<NumberItem>(10));
    // Entry 1 was there before the contract and gets no row, so removing it later changes nothing
    // in rows; entry 2 does get one.
    Context->DictionaryToSubContextContract<int, NumberItem>("Rows");
    Context->BindDictionary("Rows", rows);
    items.Add(2, std::make_shared<NumberItem>(20));
    items.Remove(1);
    ASSERT_EQ(rows.Count(), 1);
    EXPECT_EQ(NumbersOf({rows[2]}), Ints{20});
}

TEST_F(Contexts, ContractOfACellWithItselfIsRefused) {
    // Source and target are both int under one key, so the contract would join a cell to itself.
    const auto same = std::make_shared<Binds::FunctorConverter<int, int>>([](int value) { return value; }, [](int) {});
    EXPECT_THROW((Context->CollectionContract<int, int>("List", same)), BindContextException);
}

}
