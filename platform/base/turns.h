// Who goes next of those that wait for the same thing (a worker, a lock): the blocks of addresses take turns, one
// waiter at a time, and within each block its addresses, as Engine::Admission counts them. A stranger who keeps many
// waiting, from one address or from every address of a block, waits behind his own and takes one turn in each round,
// as every other block does; what one address waits for goes in the order it came.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/base/admission.h"

namespace Engine {

// A value; not safe across threads. A turn moves a block and an address to the back of their lines in place, so that
// taking one costs no more than what it took.
template <typename Item>
class Turns {
public:
    using Key = uint64_t;

    // A key already waiting is not pushed again.
    void Push(Key key, const Claimant& who, Item item) {
        if (_where.contains(key)) return;
        auto block = std::ranges::find(_blocks, who.Block, &Block::Name);
        if (block == _blocks.end()) block = _blocks.insert(_blocks.end(), Block{who.Block, {}});
        auto address = std::ranges::find(block->Addresses, who.Address, &Address::Name);
        if (address == block->Addresses.end())
            address = block->Addresses.insert(block->Addresses.end(), Address{who.Address, {}});
        address->Waiting.emplace_back(key, std::move(item));
        _where.emplace(key, Place{block, address});
    }

    // The next in turn, out of the line; the block and the address that it was taken from go to the back of theirs.
    std::optional<Item> Pop() {
        if (_blocks.empty()) return std::nullopt;
        const auto block = _blocks.begin();
        const auto address = block->Addresses.begin();
        auto [key, item] = std::move(address->Waiting.front());
        address->Waiting.pop_front();
        _where.erase(key);
        Leave(block, address, true);
        return std::move(item);
    }

    // Out of the line wherever it waits, as when it gives way; nothing for a key not waiting.
    std::optional<Item> Take(Key key) {
        const auto where = _where.find(key);
        if (where == _where.end()) return std::nullopt;
        const auto [block, address] = where->second;
        _where.erase(where);
        const auto waiting = std::ranges::find(address->Waiting, key, &std::pair<Key, Item>::first);
        std::optional<Item> item = std::move(waiting->second);
        address->Waiting.erase(waiting);
        Leave(block, address, false);
        return item;
    }

    bool Contains(Key key) const { return _where.contains(key); }
    size_t Size() const { return _where.size(); }
    bool Empty() const { return _where.empty(); }

private:
    struct Address {
        std::string Name;
        std::list<std::pair<Key, Item>> Waiting;  // In the order they came.
    };
    struct Block {
        std::string Name;
        std::list<Address> Addresses;  // In the order they take their turns; each with some waiting.
    };
    struct Place {
        typename std::list<Block>::iterator InBlock;
        typename std::list<Address>::iterator AtAddress;
    };

    // Forgets what waits no more; after a turn, what still waits goes to the back.
    void Leave(typename std::list<Block>::iterator block, typename std::list<Address>::iterator address, bool hadTurn) {
        if (address->Waiting.empty()) {
            block->Addresses.erase(address);
        } else if (hadTurn) {
            block->Addresses.splice(block->Addresses.end(), block->Addresses, address);
        }
        if (block->Addresses.empty()) {
            _blocks.erase(block);
        } else if (hadTurn) {
            _blocks.splice(_blocks.end(), _blocks, block);
        }
    }

    std::list<Block> _blocks;  // Likewise.
    std::map<Key, Place> _where;
};

// A lock that the threads waiting for it get by the turns of their claimants, not by who asked first or who is
// quickest to take it again: a stranger whose requests keep several threads waiting for it holds it once in each round
// of the blocks that wait. Locked without a claimant, it counts as this process's, a block of its own.
class TurnLock {
public:
    void lock(const Claimant& who = {}) {
        std::unique_lock guard(_mutex);
        if (!_held) {
            _held = true;
            return;
        }
        const uint64_t key = _nextKey++;
        _waiting.Push(key, who, key);
        _changed.wait(guard, [&] { return _granted == key; });
        _granted = 0;
    }

    void unlock() {
        {
            const std::scoped_lock guard(_mutex);
            const std::optional<uint64_t> next = _waiting.Pop();
            if (!next) {
                _held = false;
                return;
            }
            _granted = *next;  // Still held, by the next.
        }
        _changed.notify_all();
    }

    // How many threads wait for it now.
    size_t Waiting() {
        const std::scoped_lock guard(_mutex);
        return _waiting.Size();
    }

    // Held for `who` while it lasts.
    class Held {
    public:
        Held(TurnLock& lock, const Claimant& who) : _lock(lock) { _lock.lock(who); }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        ~Held() { _lock.unlock(); }

    private:
        TurnLock& _lock;
    };

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _held = false;
    uint64_t _nextKey = 1;
    uint64_t _granted = 0;  // The waiter whose turn has come, until it sees so.
    Turns<uint64_t> _waiting;
};

}  // namespace Engine
