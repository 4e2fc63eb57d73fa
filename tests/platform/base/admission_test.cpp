#include <gtest/gtest.h>

#include <set>

#include "platform/base/admission.h"

namespace {

using Engine::Admission;
using Engine::AdmissionLevel;
using Engine::AdmissionLimits;
using Engine::Claimant;
using Places = std::vector<Admission::Place>;

Claimant At(std::string_view address, std::string_view account = {}) { return Claimant::At(address, account); }

// The next place, ranked by when it came.
void AddNext(Admission& table, Admission::Place& next, const Claimant& who, double size) {
    ++next;
    table.Add(next, who, size, static_cast<double>(next));
}

TEST(Admission, CountsByBlockAddressAndAccountAndForgetsWhatHoldsNothing) {
    Admission table;
    table.Add(1, At("10.0.0.1", "a"), 2);
    table.Add(2, At("10.0.0.2", "a"), 3);
    table.Add(3, At("10.0.1.1", "b"));
    table.Add(4, At("", "c"));
    EXPECT_EQ(table.Held(), 7);
    EXPECT_EQ(table.Held(AdmissionLevel::Block, At("10.0.0.9")), 5);
    EXPECT_EQ(table.Held(AdmissionLevel::Address, At("10.0.0.2")), 3);
    EXPECT_EQ(table.Held(AdmissionLevel::Account, At("10.0.0.1", "a")), 2);
    EXPECT_EQ(table.HeldByAccount("a"), 5);

    table.Move(3, At("10.0.0.1", "b"));
    table.Resize(2, 1);
    EXPECT_EQ(table.Held(AdmissionLevel::Block, At("10.0.0.9")), 4);
    EXPECT_EQ(table.Held(AdmissionLevel::Block, At("10.0.1.9")), 0);
    EXPECT_EQ(*table.HolderOf(3), At("10.0.0.1", "b"));
    for (const Admission::Place place : {1, 2, 3, 4, 5}) table.Remove(place);
    EXPECT_EQ(table.PlaceCount(), 0u);
    EXPECT_EQ(table.Held(), 0);
    EXPECT_EQ(table.HeldByAccount("a"), 0);
    EXPECT_EQ(table.HolderOf(1), nullptr);
}

// The example that Engine::Admission's comment tells.
TEST(Admission, EachLevelThatIsFullMakesRoomFromItsHeaviestPart) {
    Admission table({.Table = 10, .PerBlock = 6, .PerAddress = 4});
    Admission::Place next = 0;
    for (int i = 0; i < 3; ++i) AddNext(table, next, At("10.0.0.1", "a"), 1);
    AddNext(table, next, At("10.0.0.1", "b"), 1);
    for (int i = 0; i < 2; ++i) AddNext(table, next, At("10.0.0.2", "c"), 1);
    for (int i = 0; i < 4; ++i) AddNext(table, next, At("10.0.9.1", "d"), 1);

    struct Case {
        Claimant Who;
        bool Admitted;
        AdmissionLevel Full;
    };
    for (const auto& [who, admitted, full] : {Case{At("10.0.5.1", "e"), true, AdmissionLevel::Table},
                                              Case{At("10.0.0.2", "f"), true, AdmissionLevel::Block},
                                              Case{At("10.0.0.1", "b"), true, AdmissionLevel::Address},
                                              Case{At("10.0.0.1", "a"), false, AdmissionLevel::Address}}) {
        const Admission::Verdict verdict = table.VerdictFor(who);
        EXPECT_EQ(verdict.Admitted, admitted) << who.Account;
        EXPECT_EQ(verdict.Full, full) << who.Account;
        EXPECT_EQ(verdict.GiveWay, admitted ? Places{3} : Places{}) << who.Account;
    }
}

// A full table: the heaviest block, in it the heaviest address, there the heaviest account, and its highest rank.
TEST(Admission, AFullTableMakesRoomFromTheHeaviestBlockAddressAndAccount) {
    Admission table({.Table = 10});
    Admission::Place next = 0;
    for (int i = 0; i < 3; ++i) AddNext(table, next, At("10.0.0.1", "light"), 1);  // 3 at one address
    for (int i = 0; i < 2; ++i) AddNext(table, next, At("10.0.0.2", "heavy"), 1);
    table.Add(++next, At("10.0.0.2", "other"), 1, 100);  // the block's 6th place, the highest rank of all
    for (int i = 0; i < 4; ++i) AddNext(table, next, At("10.9.9." + std::to_string(i), std::to_string(i)), 1);

    const Admission::Verdict verdict = table.VerdictFor(At("10.5.5.5", "newcomer"));
    ASSERT_TRUE(verdict);
    EXPECT_EQ(verdict.Full, AdmissionLevel::Table);
    // The block 10.0.0 holds 6 of 10; in it 10.0.0.1 holds 3 to the 3 of 10.0.0.2, and of two that hold as much the
    // one whose next place has the higher rank gives way: 10.0.0.2, for "other". There "heavy" holds 2 to its 1.
    EXPECT_EQ(verdict.GiveWay, Places{5});

    // Whoever already holds the most pays for its own newcomer: from the block 10.0.0, at its own address.
    EXPECT_EQ(table.VerdictFor(At("10.0.0.2", "third")).GiveWay, Places{5});
    EXPECT_EQ(table.VerdictFor(At("10.0.0.1", "light")).Full, AdmissionLevel::Table);
    EXPECT_FALSE(table.VerdictFor(At("10.0.0.1", "light")));
}

TEST(Admission, AnAccountAtAFullAddressTakesThePlaceOfOneThatHoldsMoreThanItsOwn) {
    struct Case {
        const char* what;
        std::vector<int> others;  // What each other account at the address holds.
        int own;
        bool admitted;
    };
    const Case cases[] = {
        {"32 accounts of one place each, a newcomer with none", std::vector<int>(32, 1), 0, true},
        {"and one that has a place already", std::vector<int>(31, 1), 1, false},
        {"eight accounts of four", std::vector<int>(8, 4), 0, true},
        {"as many as its own", {16, 15}, 1, true},
        {"no more than its own", {16, 16}, 0, true},
    };
    for (const Case& each : cases) {
        Admission table({.PerAddress = 32});
        Admission::Place next = 0;
        for (size_t account = 0; account < each.others.size(); ++account) {
            for (int i = 0; i < each.others[account]; ++i) {
                AddNext(table, next, At("10.0.0.1", "s" + std::to_string(account)), 1);
            }
        }
        for (int i = 0; i < each.own; ++i) AddNext(table, next, At("10.0.0.1", "own"), 1);
        const auto verdict = table.VerdictFor(At("10.0.0.1", "own"));
        EXPECT_EQ(verdict.Admitted, each.admitted) << each.what;
        if (!verdict) continue;
        ASSERT_EQ(verdict.GiveWay.size(), 1u) << each.what;
        EXPECT_EQ(verdict.Full, AdmissionLevel::Address);
        EXPECT_NE(table.HolderOf(verdict.GiveWay[0])->Account, "own") << each.what;
        // Elsewhere the address's places do not count.
        EXPECT_TRUE(table.VerdictFor(At("10.0.0.2", "own")).GiveWay.empty());
    }
}

TEST(Admission, AnAccountIsLimitedWhereverItIsAndMakesNobodyGiveWayForIt) {
    Admission table({.PerAccount = 2});
    table.Add(1, At("10.0.0.1", "a"));
    table.Add(2, At("192.168.7.1", "a"));
    const auto verdict = table.VerdictFor(At("172.16.0.1", "a"));
    EXPECT_FALSE(verdict);
    EXPECT_EQ(verdict.Full, AdmissionLevel::Account);
    EXPECT_TRUE(table.VerdictFor(At("10.0.0.1", "b")));
}

// Connections that have not authenticated have no account: at a full address the highest-ranked of them goes, the
// newcomer's own address's included.
TEST(Admission, PlacesOfNoAccountGiveWayToEachOtherByRank) {
    Admission table({.Table = 6, .PerAddress = 3});
    for (Admission::Place place = 1; place <= 3; ++place) table.Add(place, At("10.0.0.1"), 1, 10 - place);
    table.Add(4, At("10.1.0.1"), 1, 100);
    EXPECT_EQ(table.VerdictFor(At("10.0.0.1")).GiveWay, Places{1});
    EXPECT_EQ(table.VerdictFor(At("10.0.0.1")).Full, AdmissionLevel::Address);
    table.Add(5, At("10.2.0.1"), 1, 100);
    table.Add(6, At("10.3.0.1"), 1, 100);
    // The table is full, and the block 10.0.0 holds the most of it.
    EXPECT_EQ(table.VerdictFor(At("10.4.0.1")).GiveWay, Places{1});
}

TEST(Admission, ThisProcessNeverGivesWayAndIsLimitedOnlyByTheTable) {
    Admission table({.Table = 3, .PerBlock = 1, .PerAddress = 1});
    table.Add(1, At("", "a"));
    table.Add(2, At("", "b"));
    table.Add(3, At("10.0.0.1", "c"));
    EXPECT_EQ(table.VerdictFor(At("10.1.0.1", "d")).GiveWay, Places{3});
    table.Remove(3);
    EXPECT_TRUE(table.VerdictFor(At("", "e")).GiveWay.empty());
    table.Add(3, At("", "c"));
    EXPECT_FALSE(table.VerdictFor(At("10.1.0.1", "d")));
}

// Connections of this process that have not authenticated give way to each other, and to nobody else.
TEST(Admission, ThisProcessMakesRoomForItsOwnOfNoAccount) {
    Admission table({.Table = 2});
    table.Add(1, At(""), 1, 2);
    table.Add(2, At(""), 1, 1);
    EXPECT_EQ(table.VerdictFor(At("")).GiveWay, Places{1});
    EXPECT_FALSE(table.VerdictFor(At("10.0.0.1")));
}

// A table that weighs this process's places like anybody's, as a room's cache does for the members of a game's own
// service: they give way to a newcomer from elsewhere and to each other, and are shed and given up like any other.
TEST(Admission, ThisProcessGivesWayWhereTheTableWeighsItLikeAnyOther) {
    for (const Engine::ProcessPlaces processPlaces :
         {Engine::ProcessPlaces::NeverGiveWay, Engine::ProcessPlaces::LikeAnyOther}) {
        const bool isLikeAnyOther = processPlaces == Engine::ProcessPlaces::LikeAnyOther;
        const auto fill = [&](AdmissionLimits limits) {
            Admission table(limits, processPlaces);
            table.Add(1, At("", "a"), 1, 1);
            table.Add(2, At("", "a"), 1, 2);
            table.Add(3, At("", "b"), 1, 3);
            table.Add(4, At("10.0.0.1", "c"), 1, 4);
            return table;
        };
        const Admission table = fill({.Table = 4, .PerAddress = 3});
        EXPECT_EQ(table.VerdictFor(At("10.0.1.1", "d")).GiveWay, isLikeAnyOther ? Places{2} : Places{4});
        EXPECT_EQ(table.VerdictFor(At("", "b")).GiveWay, isLikeAnyOther ? Places{2} : Places{});
        EXPECT_EQ(table.VerdictToFree(1).GiveWay, isLikeAnyOther ? Places{2} : Places{4});
        EXPECT_EQ(fill({.PerAddress = 2}).Overflow(), isLikeAnyOther ? Places{2} : Places{});
    }
}

// An account whose place gave way counts, where it comes back, as holding it still; elsewhere, and for the others, it
// holds what it holds.
TEST(Admission, ARememberedAccountTakesNoPlaceBackFromOneThatHoldsAsMuch) {
    Admission table({.PerAddress = 3});
    table.Add(1, At("10.0.0.1", "a"));
    table.Add(2, At("10.0.0.1", "b"));
    table.Add(3, At("10.0.0.1", "c"), 1, 5);
    table.Remember(At("10.0.0.1", "s"), 1);
    EXPECT_EQ(table.Remembered(At("10.0.0.1", "s")), 1);
    EXPECT_FALSE(table.VerdictFor(At("10.0.0.1", "s")));
    EXPECT_EQ(table.VerdictFor(At("10.0.0.1", "t")).GiveWay, Places{3});
    EXPECT_EQ(table.Held(AdmissionLevel::Address, At("10.0.0.1")), 3);
    EXPECT_EQ(table.PartCount(AdmissionLevel::Address, At("10.0.0.1")), 3u);
    EXPECT_EQ(table.PartCount(), 1u);
    // From an account that holds more than what it is remembered for, it still may.
    table.Add(4, At("10.0.0.2", "b"));
    table.Add(5, At("10.0.0.1", "b"), 1, 9);
    table.Remove(1);
    EXPECT_EQ(table.VerdictFor(At("10.0.0.1", "s")).GiveWay, Places{5});
    table.Remember(At("10.0.0.1", "s"), -1);
    EXPECT_EQ(table.Remembered(At("10.0.0.1", "s")), 0);
}

TEST(Admission, PassesOverPlacesThatMayNotGiveWay) {
    Admission table({.Table = 4});
    table.Add(1, At("10.0.0.1", "a"), 1, 1);
    table.Add(2, At("10.0.0.1", "a"), 1, 2);
    table.Add(3, At("10.0.0.2", "b"), 1, 3);
    table.Add(4, At("10.1.0.1", "c"), 1, 4);
    const auto idle = [](Admission::Place place) { return place != 2 && place != 3; };
    EXPECT_EQ(table.VerdictFor(At("10.2.0.1", "d"), 1, idle).GiveWay, Places{1});
    // The block 10.0.0 has nothing that may give way: the next that holds more than the newcomer's does.
    const auto onlyFour = [](Admission::Place place) { return place == 4; };
    EXPECT_EQ(table.VerdictFor(At("10.2.0.1", "d"), 1, onlyFour).GiveWay, Places{4});
    // But never one that holds no more than the newcomer's own.
    table.Add(5, At("10.2.0.1", "d"));
    table.Remove(1);
    EXPECT_FALSE(table.VerdictFor(At("10.2.0.1", "d"), 1, onlyFour));
}

// A place in play gives way only where that evens the shares: where the part that it comes from holds more than the
// newcomer's would with it. Else a place not in play goes, or none.
TEST(Admission, APlaceInPlayGivesWayOnlyWhereThatEvensTheShares) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, bool>> places;  // Account at 10.0.0.1, and whether in play; oldest first.
        const char* newcomer;
        double remembered;
        Places giveWay;  // Empty where refused.
    };
    const Case cases[] = {
        {"accounts of one place each: the oldest of those not in play",
         {{"a", true}, {"b", true}, {"c", false}, {"d", false}},
         "n",
         0,
         {3}},
        {"all in play", {{"a", true}, {"b", true}, {"c", true}, {"d", true}}, "n", 0, {}},
        {"remembered there, against one that holds two in play", {{"a", true}, {"a", true}, {"b", true}}, "n", 1, {}},
        {"one that holds two gives one up to one that holds none",
         {{"a", true}, {"a", true}, {"b", true}},
         "n",
         0,
         {1}},
        {"but not to one that holds one", {{"a", true}, {"a", true}, {"b", false}, {"n", true}}, "n", 0, {}},
        {"one that holds three to one that holds one",
         {{"a", true}, {"a", true}, {"a", true}, {"n", false}},
         "n",
         0,
         {1}},
    };
    for (const Case& each : cases) {
        Admission table({.PerAddress = static_cast<double>(std::max<size_t>(each.places.size(), 3))});
        std::set<Admission::Place> inPlay;
        for (size_t i = 0; i < each.places.size(); ++i) {
            const auto place = static_cast<Admission::Place>(i + 1);
            // The oldest ranks highest, as the players who came first at an address.
            table.Add(place, At("10.0.0.1", each.places[i].first), 1, -static_cast<double>(place));
            if (each.places[i].second) inPlay.insert(place);
        }
        table.Remember(At("10.0.0.1", each.newcomer), each.remembered);
        const auto isInPlay = [&](Admission::Place place) { return inPlay.contains(place); };
        const auto verdict = table.VerdictFor(At("10.0.0.1", each.newcomer), 1, {}, isInPlay);
        EXPECT_EQ(verdict.Admitted, !each.giveWay.empty()) << each.what;
        EXPECT_EQ(verdict.GiveWay, each.giveWay) << each.what;
        if (!verdict) {
            EXPECT_EQ(verdict.Full, AdmissionLevel::Address) << each.what;
        }
    }
    // Of a block's addresses, none gives up a place in play, though it holds the most: a place not in play goes from
    // wherever in the block, or none. Where nothing is in play the rule is as before, and the table's blocks are
    // still evened, in play or not.
    Admission block({.Table = 4, .PerBlock = 4});
    block.Add(1, At("10.0.0.1", "a"), 1, 4);
    block.Add(2, At("10.0.0.1", "b"), 1, 3);
    block.Add(3, At("10.0.0.1", "c"), 1, 2);
    block.Add(4, At("10.0.0.2", "d"), 1, 1);
    const auto school = [](Admission::Place place) { return place <= 3; };
    const auto all = [](Admission::Place) { return true; };
    EXPECT_EQ(block.VerdictFor(At("10.0.0.2", "e"), 1, {}, school).GiveWay, Places{4});
    EXPECT_EQ(block.VerdictFor(At("10.0.0.3", "e"), 1, {}, school).GiveWay, Places{4});
    EXPECT_EQ(block.VerdictFor(At("10.0.0.3", "e")).GiveWay, Places{1});
    const auto refused = block.VerdictFor(At("10.0.0.3", "e"), 1, {}, all);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.Full, AdmissionLevel::Block);
    EXPECT_EQ(block.VerdictFor(At("10.0.1.1", "e"), 1, {}, all).GiveWay, Places{1});
}

// Room made with nobody asking, as for a budget that the places outgrow: from the heaviest block, address and account
// in turn, passing over this process and what may not go, and naming all that may where that is too little.
TEST(Admission, GivesUpPlacesFromTheHeaviestWhereNobodyAsks) {
    Admission table;
    Admission::Place next = 0;
    for (int i = 0; i < 4; ++i) AddNext(table, next, At("", "this process"), 1);
    for (int i = 0; i < 3; ++i) AddNext(table, next, At("10.0.0." + std::to_string(i)), 1);
    AddNext(table, next, At("10.0.0.1"), 1);
    for (int i = 0; i < 2; ++i) AddNext(table, next, At("10.1.0.1"), 1);
    // 10.0.0 holds 4, and in it 10.0.0.1 holds 2, its latest first; then its three addresses hold one each, and the
    // latest of them goes; then 10.0.0 and 10.1.0 hold as much, and the one whose next place ranks higher gives way.
    EXPECT_EQ(table.VerdictToFree(3).GiveWay, (Places{8, 7, 10}));
    EXPECT_TRUE(table.VerdictToFree(6));
    EXPECT_EQ(table.VerdictToFree(6).GiveWay.size(), 6u);

    const auto onlyTheFirstBlock = [](Admission::Place place) { return place >= 5 && place <= 8; };
    const Admission::Verdict tooLittle = table.VerdictToFree(5, onlyTheFirstBlock);
    EXPECT_FALSE(tooLittle);
    EXPECT_EQ(tooLittle.GiveWay, (Places{8, 7, 6, 5}));
    EXPECT_TRUE(Admission().VerdictToFree(0));
    EXPECT_FALSE(Admission().VerdictToFree(1));
}

// A cache in bytes: what an account holds within its share stays, whoever fills the rest, and the filler pays.
TEST(Admission, WhatHoldsItsShareStaysAndTheFillerPays) {
    Admission cache({.Table = 16 * 1000});
    Admission::Place next = 0;
    for (int i = 0; i < 60; ++i) AddNext(cache, next, At("10.0.0.1", "master"), 50);  // 3,000 bytes, gone
    for (int filled = 0; filled < 13'000;) {
        for (int stranger = 0; stranger < 15 && filled < 13'000; ++stranger, filled += 250) {
            AddNext(cache, next, At("10.7.7." + std::to_string(stranger), "s" + std::to_string(stranger)), 250);
        }
    }
    // The strangers' block holds the most, and it is the filler's own, so the room comes from within it: from those
    // who hold four events, where the filler holds three, and never from the master's.
    const auto verdict = cache.VerdictFor(At("10.7.7.10", "s10"), 250);
    ASSERT_TRUE(verdict);
    ASSERT_EQ(verdict.GiveWay.size(), 1u);
    EXPECT_EQ(cache.Held(AdmissionLevel::Address, *cache.HolderOf(verdict.GiveWay[0])), 1000);
    EXPECT_EQ(cache.HolderOf(verdict.GiveWay[0])->Block, "10.7.7.0/24");
    // One that holds as much as the most pays itself.
    EXPECT_FALSE(cache.VerdictFor(At("10.7.7.3", "s3"), 250));
    // Room for more than a place: several give way, in order, until it fits.
    const auto large = cache.VerdictFor(At("10.8.0.1", "late"), 1000);
    ASSERT_TRUE(large);
    EXPECT_EQ(large.GiveWay.size(), 4u);
    // One that already holds the most is refused.
    EXPECT_FALSE(cache.VerdictFor(At("10.7.7.3", "s3"), 20'000));
}

}

// A block over its lowered limit gives up from its heaviest address first, then each address over its own from its
// heaviest account; what may not give way stays, and this process's places never go, whatever the table holds.
TEST(Admission, OverflowBringsEachBlockAndAddressWithinItsLimit) {
    Admission table({.PerBlock = 5, .PerAddress = 3});
    table.Add(1, At("10.0.0.1", "a"), 3, 3);
    table.Add(2, At("10.0.0.1", "a"), 1, 1);
    table.Add(3, At("10.0.0.2", "b"), 2, 2);
    table.Add(4, At("10.0.1.1", "c"), 2, 2);
    table.Add(5, At("10.0.1.1", "d"), 2, 2.5);
    // The first block holds 6: its heaviest address gives up its highest-ranked place. The second's address holds 4.
    EXPECT_EQ(table.Overflow(), (Places{1, 5}));
    EXPECT_EQ(table.Overflow([](Admission::Place place) { return place != 1; }), (Places{2, 5}));
    Admission whole({.Table = 3});
    whole.Add(1, At(""), 9, 9);
    whole.Add(2, At("10.0.0.1", "a"), 2, 2);
    EXPECT_EQ(whole.Overflow(), Places{2});
}
