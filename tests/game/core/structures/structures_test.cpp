/*
 * Tests the interpolator history, the weighted selector, the interval tree, the value recorders
 * and the dependency tree, with results that can be worked out by hand. The interpolator tests
 * feed pairs of remote and local time, from whose difference the latency is estimated.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/core/networking/interpolator_base.h"
#include "game/core/structures/selector_set.h"
#include "game/core/structures/time_interval_tree.h"
#include "game/core/structures/topological_tree.h"
#include "game/core/structures/value_recorders.h"

namespace Utility::Structures {
namespace {

class NewestValue : public Networking::InterpolatorBase<int> {
public:
    bool Interpolate(float, int& snapshot) override {
        snapshot = HistorySnapshot(0).Value;
        return true;
    }
};

}

TEST(InterpolatorBase, LatencyRisesFastAndFallsSlowly) {
    NewestValue stream;
    stream.AddSample(0, 0.1f, 1);
    EXPECT_FLOAT_EQ(stream.Delay(), 0.206f);
    stream.AddSample(1, 1.2f, 2);
    // The new difference of 0.2 lies 0.1 above the old latency, and an eighth of that is added:
    // 0.1 + 0.0125. In the fall below, from 0.2 towards 0.1, only 1/32 is taken: 0.2 - 0.003125.
    EXPECT_NEAR(stream.Latency(), 0.1125f, 1e-6f);

    stream.Reset(0, 0.2f, 3);
    stream.AddSample(1, 1.1f, 4);
    EXPECT_NEAR(stream.Latency(), 0.196875f, 1e-6f);
    stream.AddSample(5, 5.1f, 5);
    EXPECT_EQ(stream.HistoryCount(), 2);
}

TEST(InterpolatorBase, StaleAndNonFiniteSamplesChangeNothing) {
    NewestValue stream;
    EXPECT_FALSE(stream.AddSample(NAN, 1, 0));
    EXPECT_TRUE(stream.AddSample(2, 2.5f, 7));
    const std::pair<float, float> refused[] = {{2, 3}, {1, 3}, {NAN, 3}, {3, NAN}, {INFINITY, 3}, {INFINITY, INFINITY}};
    for (const auto& [remote, local] : refused) EXPECT_FALSE(stream.AddSample(remote, local, 0));

    int value = 0;
    stream.Interpolate(0, value);
    EXPECT_EQ(value, 7);
    // Still 2.06 times the first difference of 0.5, so the refused samples did not move the
    // latency either.
    EXPECT_FLOAT_EQ(stream.Delay(), 1.03f);
}

// The history keeps the last five seconds, counted from its newest sample, whatever came before a reset.
TEST(InterpolatorBase, HistoryHoldsItsTimeLimitThroughAReset) {
    NewestValue stream;
    for (int second = 100; second <= 108; ++second) stream.AddSample(second, second + 0.1f, second);
    EXPECT_EQ(stream.HistoryCount(), 5);
    stream.Reset(0, 0.1f, 0);
    EXPECT_TRUE(stream.AddSample(4, 4.1f, 4));
    EXPECT_EQ(stream.HistoryCount(), 2);
    EXPECT_TRUE(stream.AddSample(6, 6.1f, 6));
    EXPECT_EQ(stream.HistoryCount(), 2);
    EXPECT_TRUE(stream.AddSample(12, 12.1f, 12));
    EXPECT_EQ(stream.HistoryCount(), 1);
    EXPECT_TRUE(stream.AddSample(13, 13.1f, 13));
    EXPECT_EQ(stream.HistoryCount(), 2);
}

// A history is made with room for a sample each frame; one that comes faster grows and still keeps its five seconds.
TEST(InterpolatorBase, HistoryFedFasterThanItsRoomKeepsItsTimeLimit) {
    NewestValue stream;
    for (int sample = 0; sample <= 2000; ++sample) {
        const float time = static_cast<float>(sample) / 200;
        ASSERT_TRUE(stream.AddSample(time, time + 0.1f, sample));
    }
    // The newest time is 10 and the sample at exactly 5 is already out, which leaves samples 1001
    // to 2000.
    EXPECT_EQ(stream.HistoryCount(), 1000);
    int value = 0;
    stream.Interpolate(0, value);
    EXPECT_EQ(value, 2000);
}

TEST(SelectorSet, PicksByWeight) {
    SelectorSet<char> set;
    EXPECT_EQ(set.Take(0), 0);
    set.Add('C', 3);
    set.Add('A', 1);
    set.Add('X', 0);
    set.Add('B', 2);
    // The weights add up to 6 and are walked from the smallest: 0.5 * 6 = 3 still falls to B,
    // whose share ends at 3, and 3.06 goes to C. X has no weight and is not picked even at 0.
    const std::pair<float, char> cases[] = {{0, 'A'}, {0.2f, 'B'}, {0.5f, 'B'}, {0.51f, 'C'}, {1, 'C'}, {1.1f, 0}};
    for (const auto& [coef, picked] : cases) EXPECT_EQ(set.Take(coef), picked) << coef;
}

TEST(SelectorSet, AWalkThatRoundsBelowTheSumGivesTheDefault) {
    // Added to 2^24 one by one, each 3 rounds up to 4; the walk adds the small ones first and stays below the sum.
    SelectorSet<int> set;
    set.Add(7, 16777216);
    for (int i = 0; i < 4; ++i) set.Add(1, 3);
    // The sum is 16777216 + 4 * 4 = 16777232, while the walk ends at 12 + 16777216 = 16777228,
    // short of it.
    EXPECT_EQ(set.Take(1), 0);
    EXPECT_EQ(set.Take(0.99f), 7);
}

TEST(TimeIntervalTree, CountsOverlappingTimeOnce) {
    TimeIntervalTree tree;
    // {1, 3} overlaps the first interval by one second and adds only the other; {0, 10} joins
    // everything into -1 to 10, which is 11.
    const std::tuple<float, float, float> steps[] = {{0, 2, 2},     {5, 6, 3},   {1, 3, 4},
                                                     {-1, 0.5f, 5}, {0, 10, 11}, {2, 3, 11}};
    for (const auto& [start, end, sum] : steps) {
        tree.InsertInterval(start, end);
        EXPECT_EQ(tree.GetSum(), sum);
    }
    tree.Reset();
    EXPECT_EQ(tree.GetSum(), 0);
}

TEST(ValueRecorders, ReadBackByTimeAndByTick) {
    FloatRecorder floats(1, 0.25f);
    for (const float value : {1.0f, 2.0f, 3.0f, 4.0f}) floats.AppendValue(value, 0.75f + value / 4);
    // 1.6 lies 0.1 past the value 3 recorded at 1.5, and 0.1 / 0.25 of the way on to 4 gives 3.4.
    EXPECT_NEAR(floats.EvaluateValue(1.6f, true), 3.4f, 1e-5f);
    EXPECT_EQ(floats.EvaluateValue(1.6f, false), 3);
    EXPECT_EQ(floats.EvaluateValue(2, true), 4);
    EXPECT_EQ(floats.EvaluateValue(0.5f, true), 0);

    Vector3Recorder vectors(2, 1, {});
    for (uint16_t tick = 10; tick <= 14; ++tick) vectors.AppendValue({tick, 0, 0}, tick);
    EXPECT_EQ(vectors.EvaluateValue(15).x, 14);
    EXPECT_EQ(vectors.EvaluateValue(13).x, 13);
    EXPECT_EQ(vectors.EvaluateValue(0).x, 12);
}

TEST(TopologicalTree, LayersValuesByTheirDeepestDependency) {
    std::map<char, std::vector<char>> needs{{'A', {'B', 'C'}}, {'C', {'D'}}, {'X', {'Y'}}, {'Y', {'X'}}};
    TopologicalTree::TopologicalTree<char> tree([&](char value) { return needs[value]; });

    const auto& top = tree.Add('A');
    EXPECT_EQ(&tree.Add('A'), &top);
    // B and D need nothing and lie in layer 0, C in 1 and A in 2. X and Y need each other, so no
    // layer can hold them.
    EXPECT_EQ(tree.MaxDepth(), 2);
    ASSERT_EQ(top.Relative().size(), 2u);
    EXPECT_EQ(top.Relative()[1]->Dependence(), std::vector{&top});

    decltype(tree)::Nodes layer;
    EXPECT_TRUE(tree.TryGetDepthLayer(0, layer));
    EXPECT_EQ(layer.size(), 2u);
    EXPECT_FALSE(tree.TryGetDepthLayer(3, layer));
    EXPECT_THROW(tree.Add('X'), Engine::InvalidOperationError);
}

}
