// Where a tree's nodes live. A tree is ticked from its root every frame, in the order in which it was built, so its
// nodes are laid out in that order, one after the other, instead of wherever the heap has room: a tick then reads a few
// neighbouring pages from front to back. The memory goes when the last node that lives in it does.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace Utility::TarnwickBehaviorTree::Runtime {

constexpr size_t LineBytes = 64;

// Asks for a line of memory that is soon to be read. The compiler removes its own prefetch from loops as if it were
// dead code.
inline void PrefetchLine(const void* address) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#else
    __builtin_prefetch(address);
#endif
}

// A tree is built whole, and the trees of one kind alike: an arena's first block is as large as the largest tree laid
// out before, so that such a tree takes one block, which it fills. What does not fit goes on in blocks of `MoreBytes`.
class NodeArena {
public:
    void* Allocate(size_t bytes, size_t alignment);

private:
    static constexpr size_t MoreBytes = 4 * 1024;

    std::vector<std::unique_ptr<std::byte[]>> _blocks;
    size_t _used = 0, _blockBytes = 0;
    // What all that was asked for would take in one block.
    size_t _laidOut = 0;
};

// Each node keeps its arena alive; giving a node back frees nothing until the arena goes.
template <class T>
class NodeAllocator {
public:
    using value_type = T;

    explicit NodeAllocator(std::shared_ptr<NodeArena> arena) : _arena(std::move(arena)) {}
    template <class U>
    NodeAllocator(const NodeAllocator<U>& other) : _arena(other.Arena()) {}

    T* allocate(size_t count) { return static_cast<T*>(_arena->Allocate(count * sizeof(T), alignof(T))); }
    void deallocate(T*, size_t) {}

    const std::shared_ptr<NodeArena>& Arena() const { return _arena; }
    template <class U>
    bool operator==(const NodeAllocator<U>& other) const {
        return _arena == other.Arena();
    }

private:
    std::shared_ptr<NodeArena> _arena;
};

// For what a node keeps beside itself, such as its list of children: in the node's own arena once it is given one,
// which then lives as long as the node.
template <class T>
class NodeStorage {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;

    NodeStorage() = default;
    explicit NodeStorage(NodeArena* arena) : _arena(arena) {}
    template <class U>
    NodeStorage(const NodeStorage<U>& other) : _arena(other.Arena()) {}

    T* allocate(size_t count) {
        if (!_arena) return std::allocator<T>().allocate(count);
        return static_cast<T*>(_arena->Allocate(count * sizeof(T), alignof(T)));
    }
    void deallocate(T* items, size_t count) {
        if (!_arena) std::allocator<T>().deallocate(items, count);
    }

    NodeArena* Arena() const { return _arena; }
    template <class U>
    bool operator==(const NodeStorage<U>& other) const {
        return _arena == other.Arena();
    }

private:
    NodeArena* _arena = nullptr;
};

}
