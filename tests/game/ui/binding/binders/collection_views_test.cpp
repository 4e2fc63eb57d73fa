/*
 * Binds reactive lists and dictionaries to collection views and compares the texts on the screen,
 * read from the top down, with the order of the data. The fixture registers the item templates and
 * binds its list before a test shows a view; each item then fills the context of the view that
 * displays it. Besides the order, the tests count child nodes, because views of removed items are
 * to be used again rather than made anew. An index range and a column of layout cells are tested
 * on their own at the end.
 */
#include "game/ui/binding/collections/virtual_collection_view.h"
#include "game/ui/binding/data/layout_view_elements.h"
#include "platform/canvas/controls/scroll_view.h"
#include "tests/game/ui/binding/binders/binder_fixture.h"

namespace GameCore::UserInterfaceFramework::Binder {
namespace {

struct NumberItem final : DataBinding::IDataContext {
    explicit NumberItem(int number) : Number(number) {}
    // Puts the number under the key N of the context it is given, which is the key that the
    // templates of CollectionViews print.
    void Bind(BindContext& context) override { context.TextData("N", Number); }

    Rx::ReactiveProperty<int> Number;
};

class CollectionViews : public BoundView {
protected:
    // Registers four templates, 50 units in size, that differ only in the word before the number:
    // views/item shows 1 as "1" and views/itemfirst shows it as "first1". A text therefore tells
    // which template an item was given.
    CollectionViews() {
        for (const std::string mark : {"", "first", "last", "single"}) {
            Content::AddText("views/item" + mark,
                             "{RectTransform: {size: 50}, ViewElement: {}, Label: {}, GlyphonBinder: {formatText: '" +
                                 mark + "{N}'}}");
        }
        _context.BindItems("Items", _items);
    }

    static std::shared_ptr<NumberItem> Item(int number) { return std::make_shared<NumberItem>(number); }

    // From the top of the screen down.
    std::string Shown() const {
        // A frame passes first, so that pending changes and the layout are settled before
        // positions are read. Views kept for reuse do not appear in the result: after a Clear it
        // is empty although the nodes are still there.
        Loop::Step();
        auto labels = _view->GetComponentsInChildren<Label>();
        std::ranges::stable_sort(labels, std::greater(),
                                 [](const Ref<Label>& label) { return label->GetTransform().Position().y; });
        std::string texts;
        for (const Ref<Label>& label : labels) texts += (texts.empty() ? "" : " ") + label->Text();
        return texts;
    }

    Rx::ReactiveCollection<std::shared_ptr<NumberItem>> _items;
};

}

TEST_F(CollectionViews, SimpleViewFollowsEveryChangeAndReusesItsViews) {
    for (const int number : {1, 2, 3}) _items.Add(Item(number));
    Show("Column: {}\nCollectionBinder: {listKey: Items}\nSimpleCollectionView: {template: /views/item}");
    _items.Insert(1, Item(4));
    EXPECT_EQ(Shown(), "1 4 2 3");
    // Moves the last item to the front: 1 4 2 3 becomes 3 1 4 2.
    _items.Move(3, 0);
    EXPECT_EQ(Shown(), "3 1 4 2");
    // Replaces the 1 by 5, giving 3 5 4 2, and the removal then takes out the 4. Both changes are
    // made before the view is looked at again.
    _items.Set(1, Item(5));
    _items.RemoveAt(2);
    EXPECT_EQ(Shown(), "3 5 2");
    _view->SetActive(false);
    // The item is added while the view is inactive, so the view has to catch up with its list when
    // it wakes.
    _items.Add(Item(6));
    _view->SetActive(true);
    EXPECT_EQ(Shown(), "3 5 2 6");
    _items.Clear();
    EXPECT_EQ(Shown(), "");
    // Six items passed through the list, but never more than four at a time, so four nodes were
    // enough and they stay after the Clear.
    EXPECT_EQ(_view->Children().size(), 4u);
}

TEST_F(CollectionViews, DictionaryIsShownByKey) {
    Rx::ReactiveDictionary<int, std::shared_ptr<NumberItem>> entries;
    _context.BindItems("Entries", entries);
    Show("Column: {}\nDictionaryIntKeyBinder: {dictionaryKey: Entries}\nSimpleCollectionView: {template: /views/item}");
    // Added as 5, 1, 3 and shown as 1, 3, 5: the order comes from the keys and not from the
    // insertion.
    for (const int key : {5, 1, 3}) entries.Add(key, Item(key));
    EXPECT_EQ(Shown(), "1 3 5");
    entries.Remove(3);
    Rebind();
    EXPECT_EQ(Shown(), "1 5");
}

TEST_F(CollectionViews, GroupViewDressesTheEnds) {
    Show(R"(
Column: {}
CollectionBinder: {listKey: Items}
GroupCollectionView:
  template: /views/item
  firstTemplateInfo: {Template: /views/itemfirst}
  lastTemplateInfo: {Template: /views/itemlast}
  singleTemplateInfo: {Template: /views/itemsingle}
)");
    for (const int number : {1, 2, 3, 4}) _items.Add(Item(number));
    EXPECT_EQ(Shown(), "first1 2 3 last4");
    // Leaves 2 3 4, and the next removal leaves 2 3. Item 2 becomes the first and 3 the last
    // without a change of their own, so neighbours of a removed item must be given a new template.
    _items.RemoveAt(0);
    _items.RemoveAt(2);
    EXPECT_EQ(Shown(), "first2 last3");
    _items.RemoveAt(1);
    EXPECT_EQ(Shown(), "single2");
}

TEST_F(CollectionViews, AThousandRowsScrollWithAHandfulOfViews) {
    for (int number = 0; number < 1000; ++number) _items.Add(Item(number));
    Show(R"(
RectTransform: {size: 300}
ScrollView: {content: Rows}
CollectionBinder: {listKey: Items}
VerticalCollectionView: {template: /views/item, contentPanel: Rows, poolRoot: Rows, spacing: 10, padding: [0, 20]}
children: [{name: Rows, RectTransform: {anchor: Top, size: [0, 300]}}]
)");
    // Rows are 50 high with 10 between them, after a padding of 20, so row i starts at 20 + 60 *
    // i. The window of 300 reaches row 4, which starts at 260; row 5, at 320, is the one kept
    // ready beyond the edge.
    EXPECT_EQ(Shown(), "0 1 2 3 4 5");
    // Position 1 is the top. The content is 1000 * 50 + 999 * 10 + 2 * 20 = 60030 high, of which
    // all but the window's 300 can be scrolled. At 6050 rows 100 to 105 are in sight, and one more
    // stands ready on either side.
    The<ScrollView>().SetNormalizedPosition(Vertical, 1 - 6050.0f / (60030 - 300));
    Loop::Step();
    EXPECT_EQ(Shown(), "99 100 101 102 103 104 105 106");

    // A change above the window shifts every item in it.
    _items.RemoveAt(0);
    Loop::Step();
    EXPECT_EQ(Shown(), "100 101 102 103 104 105 106 107");
    The<ScrollView>().SetNormalizedPosition(Vertical, 0);
    Loop::Step();
    EXPECT_EQ(Shown(), "994 995 996 997 998 999");
    // Rows is also the pool's root, so spare views are counted here too. At most eight items were
    // shown at once.
    EXPECT_LE(_view->Find("Rows")->Children().size(), 9u);
}

TEST_F(CollectionViews, AVirtualListsPaddingIsInWholeUnits) {
    try {
        Show(R"(
ScrollView: {content: Rows}
CollectionBinder: {listKey: Items}
VerticalCollectionView: {template: /views/item, contentPanel: Rows, padding: [0, 20.5]}
children: [{name: Rows}]
)");
        // Reached only if the view was built without an error. The message must quote the refused
        // value.
        ADD_FAILURE() << "A fractional padding was taken";
    } catch (const std::exception& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("expected a whole number, not '20.5'"));
    }
}

TEST(IdxRange, HoldsBothEndsAndHashesInWrappingArithmetic) {
    using Collections::IdxRange;
    const IdxRange range(3, 7);
    // The length is the distance between the ends, 7 - 3, although both ends belong to the range
    // and it holds five indices.
    EXPECT_EQ(range.Len(), 4);
    EXPECT_TRUE(range.Contains(3) && range.Contains(7) && !range.Contains(8));
    EXPECT_EQ(range.ToString(), "[3:7]");
    EXPECT_EQ(IdxRange::Clamp(range, 0, 5), IdxRange(3, 5));
    EXPECT_EQ(IdxRange(4), IdxRange(4, 4));
    // The sums fit from * 397 ^ to in 32 bits: 3 * 397 = 1191, and 1191 ^ 7 = 1184. In the last
    // row the product overflows and must wrap round.
    for (const auto& [from, to, hash] : {std::tuple{3, 7, 1184}, {-1, 5, -394}, {2147483647, 1, 2147483250}})
        EXPECT_EQ(IdxRange(from, to).HashCode(), hash) << from << ":" << to;
}

TEST(LayoutColumn, StacksItsCellsAndReusesThem) {
    using namespace Datas::Layout;
    const auto column =
        TouchScreen::Show("children: [{use: hud/table_column}]")->GetComponentInChildren<LayoutColumnViewElement>();
    const CollectionLayoutColumn data{{}, 5, {{{100, 30}}, {{120, 40}}, {{80, 50}}}};
    // Filling, clearing and filling again must leave three cells under the node and not six.
    column->Fill(data);
    column->Clear();
    column->Fill(data);
    // As wide as the widest cell, and 30 + 5 + 40 + 5 + 50 = 130 high. The tops follow as 0, -(30
    // + 5) and -(35 + 40 + 5). They are compared in any order, since reuse may change the order of
    // the children.
    EXPECT_EQ(column->ColumnTransform().Size(), Vector2(120, 130));
    std::vector<float> tops;
    for (const Node* cell : column->GetNode().Children())
        tops.push_back(RectTransform::Of(*cell)->AnchoredPosition().y);
    EXPECT_THAT(tops, testing::UnorderedElementsAre(0, -35, -80));
}

}
