/*
 * Tests a value kept as a timeline of records, each holding a change and the result accumulated up
 * to it. Evaluation starts from the record in force at the time asked for and moves at its rate
 * between the caps; a late change makes the later records derive again.
 */
#include "game/core/structures/dynamic_value.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Utility::Structures::DynamicValues {
namespace {

using namespace Strategies;

DynamicValue FullAt(float time) {
    DynamicValue value;
    value.ModifyValue(time, Combination(SetValue(100), SetUpperCap(100)));
    return value;
}

}

TEST(DynamicValue, MovesAtItsRateBetweenItsCaps) {
    DynamicValue health = FullAt(10);
    health.ModifyValue(20, AddDelta(-2));

    EXPECT_TRUE(std::isnan(health.EvaluateValue(5)));
    EXPECT_EQ(health.EvaluateValue(20), 100);
    EXPECT_EQ(health.Evaluate(25), (ValueSnapshot{90, -2, 0, 100}));
    EXPECT_EQ(health.EvaluateValue(100), 0);
}

TEST(DynamicValue, LateHitsRederiveWhatInOrderHitsGive) {
    const auto afterHits = [](const std::vector<float>& times) {
        DynamicValue shields = FullAt(0);
        shields.ModifyValue(0, SetDelta(4));
        for (const float time : times) shields.ModifyValue(time, AddValue(-10 * time));
        return std::vector(shields.begin(), shields.end());
    };
    std::vector<float> times{1, 4, 7, 9};
    const auto inOrder = afterHits(times);
    // Index 3 is the hit at 4, after the initial record, time 0 and the hit at 1: 90 + 3 * 4 is
    // capped to 100, then 40 is taken off.
    EXPECT_EQ(inOrder[3].Cumulate.Value, 60);

    while (std::next_permutation(times.begin(), times.end())) ASSERT_EQ(afterHits(times), inOrder);
}

TEST(DynamicValue, ARecordKeepsItsChangeNotItsCappedResult) {
    DynamicValue health = FullAt(0);
    health.ModifyValue(1, AddValue(-20));
    health.ModifyValue(5, AddValue(50));
    EXPECT_EQ(health.EvaluateValue(5), 100);

    health.ModifyValue(1, ReplaceValue(-60));
    // 100 - 60 + 50 = 90. Had the record at 5 kept its capped gain of 20, this would be 60.
    EXPECT_EQ(health.EvaluateValue(5), 90);
    EXPECT_EQ(health.Count(), 4);
}

TEST(DynamicValue, AHitBeforeTheFirstRecordOrAtNoTimeSpreadsNoNan) {
    DynamicValue health = FullAt(10);
    health.ModifyValue(NAN, AddValue(-1));
    health.ModifyValue(-INFINITY, AddValue(-1));
    EXPECT_EQ(health.Count(), 2);

    health.ModifyValue(5, AddValue(-30));
    // SetValue(100) at 10 puts a number back after the NaN that the earlier hit starts from.
    EXPECT_EQ(health.EvaluateValue(10), 100);
    EXPECT_TRUE(std::isnan(health.EvaluateValue(4)));
}

TEST(DynamicValue, RemovalsDifferAtTheBoundaryAndKeepTheInitialRecord) {
    DynamicValue health = FullAt(20);
    // The record at exactly 20 survives RemoveNewer and falls to the inclusive form.
    health.RemoveNewer(20);
    EXPECT_EQ(health.Count(), 2);
    health.RemoveNewerInclusive(20);
    EXPECT_EQ(health.Count(), 1);
    health.RemoveNewerInclusive(-INFINITY);
    EXPECT_EQ(health.Count(), 1);
}

}
