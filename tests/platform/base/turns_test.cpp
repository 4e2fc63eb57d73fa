/*
 * Checks the order in which waiting claimants are served, first in the Turns queue and then in
 * TurnLock, where threads wait for a lock. Turns alternate between address blocks, then between
 * the addresses within a block, and entries of one address stay in order of arrival.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/base/turns.h"

namespace {

using Engine::Claimant;
using Engine::Turns;

TEST(Turns, BlocksThenTheirAddressesTakeTurnsAndEachAddressKeepsItsOrder) {
    // In the third case the blocks alternate while both have entries: 1, 5, 2, 6. Then the first
    // block is alone and its remaining addresses follow, 3 and 4.
    const struct {
        const char* Case;
        std::vector<const char*> Pushed;  // The address of each, by its key from 1.
        std::vector<int> Popped;
    } cases[] = {
        {"one address keeps its order", {"10.0.0.1", "10.0.0.1", "10.0.0.1"}, {1, 2, 3}},
        {"a newcomer of another block goes second", {"10.0.0.1", "10.0.0.1", "10.0.0.1", "10.0.9.1"}, {1, 4, 2, 3}},
        {"many addresses of a block take its one turn",
         {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.9.1", "10.0.9.1"},
         {1, 5, 2, 6, 3, 4}},
        {"this process is a block of its own", {"10.0.0.1", "10.0.0.1", ""}, {1, 3, 2}},
    };
    for (const auto& [name, pushed, popped] : cases) {
        Turns<int> line;
        for (size_t i = 0; i < pushed.size(); ++i) line.Push(i + 1, Claimant::At(pushed[i]), static_cast<int>(i + 1));
        // A key that is still in the line is not added again: the size stays the same and 99 never
        // comes out.
        line.Push(1, Claimant::At("10.0.5.5"), 99);  // Already waiting.
        EXPECT_EQ(line.Size(), pushed.size()) << name;
        std::vector<int> order;
        while (const std::optional<int> next = line.Pop()) order.push_back(*next);
        EXPECT_EQ(order, popped) << name;
        EXPECT_TRUE(line.Empty()) << name;
    }
}

TEST(Turns, OneTakenOutOfTheLineLeavesTheOthersInTheirTurns) {
    Turns<int> line;
    line.Push(1, Claimant::At("10.0.0.1"), 1);
    line.Push(2, Claimant::At("10.0.9.1"), 2);
    line.Push(3, Claimant::At("10.0.0.1"), 3);
    line.Push(4, Claimant::At("10.0.7.1"), 4);
    EXPECT_EQ(line.Take(2), 2);
    EXPECT_EQ(line.Take(2), std::nullopt);
    EXPECT_FALSE(line.Contains(2));
    EXPECT_EQ(line.Pop(), 1);
    // Were the emptied block left in the rotation, the next Pop could find nothing there although
    // 3 still waits.
    EXPECT_EQ(line.Take(4), 4);  // Its block goes with it.
    EXPECT_EQ(line.Pop(), 3);
    EXPECT_EQ(line.Pop(), std::nullopt);
}

// While the lock is held, three threads of one address wait for it, then one of another block: that one gets it
// second, not last.
TEST(TurnLock, TheWaitersOfAnotherBlockGetItBeforeAStrangersNextOnes) {
    Engine::TurnLock lock;
    std::mutex orderLock;
    std::vector<std::string> order;
    lock.lock();
    std::vector<std::jthread> threads;
    for (const char* who : {"a1", "a2", "a3", "b"}) {
        // The next thread starts only when the count shows this one waiting, which fixes the order
        // of arrival as a1, a2, a3, b.
        const size_t before = lock.Waiting();
        threads.emplace_back([&, who] {
            const Engine::TurnLock::Held held(lock, Claimant::At(who[0] == 'a' ? "10.0.0.1" : "10.0.9.1"));
            const std::scoped_lock guard(orderLock);
            order.emplace_back(who);
        });
        while (lock.Waiting() == before) std::this_thread::yield();
    }
    lock.unlock();
    // Destroying the jthreads joins them, so `order` is complete before it is compared.
    threads.clear();
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "b", "a2", "a3"}));
    lock.lock();  // Free again.
    lock.unlock();
}

}  // namespace
