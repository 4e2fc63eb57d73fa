#include "platform/ecs/systems.h"

#include <array>
#include <cstring>
#include <mutex>

#include "platform/base/prefetch.h"

namespace Ecs {
namespace {

// The flags, a line of them at a time. Lines are never given back, so a flag stays where it is.
struct WorkFlags {
    std::mutex lock;
    std::vector<std::unique_ptr<std::array<std::uint8_t, 64>>> lines;
    std::vector<std::uint8_t*> free;
};

// Never destroyed: systems of other files' statics may outlive it otherwise.
WorkFlags& TheWorkFlags() {
    static WorkFlags& flags = *new WorkFlags;
    return flags;
}

}

WorkFlag::WorkFlag() {
    WorkFlags& flags = TheWorkFlags();
    const std::lock_guard lock(flags.lock);
    if (flags.free.empty()) {
        auto& line = *flags.lines.emplace_back(std::make_unique<std::array<std::uint8_t, 64>>());
        // Taken from the front of the line first.
        for (auto byte = line.rbegin(); byte != line.rend(); ++byte) flags.free.push_back(&*byte);
    }
    _byte = flags.free.back();
    flags.free.pop_back();
    *_byte = 0;
}

WorkFlag::~WorkFlag() {
    WorkFlags& flags = TheWorkFlags();
    const std::lock_guard lock(flags.lock);
    flags.free.push_back(_byte);
}

std::string ISystem::ClassName() const { return Engine::TypeName(typeid(*this)); }

Systems& Systems::Add(ISystem& system) {
    if (auto* kind = dynamic_cast<IInitializeSystem*>(&system)) _initializeSystems.push_back(kind);
    if (auto* kind = dynamic_cast<IExecuteSystem*>(&system)) {
        _executeSystems.push_back(kind);
        _executeWork.push_back(kind->RunsOnlyWhileSet());
    }
    if (auto* kind = dynamic_cast<ICleanupSystem*>(&system)) _cleanupSystems.push_back(kind);
    if (auto* kind = dynamic_cast<ITearDownSystem*>(&system)) _tearDownSystems.push_back(kind);
    return *this;
}

void Systems::Initialize() {
    for (IInitializeSystem* system : _initializeSystems) system->Initialize();
}

// Each system is an object of its own with a table of virtual functions of its own, and a call reads one and then the
// other. The objects of the systems that have work as the pass begins are asked for at once, so that their reads come
// side by side rather than one system ahead; while a system runs, the one that runs next has its table asked for, and
// the one after it its object, for those that the systems before them give work. Whether a system runs is read at its
// turn all the same: the ones before it may give it work.
void Systems::Execute() {
    const std::size_t count = _executeSystems.size();
    const auto next = [&](std::size_t from) {
        while (from < count && _executeWork[from] && *_executeWork[from] == 0) ++from;
        return from;
    };
    for (std::size_t i = next(0); i < count; i = next(i + 1)) Engine::PrefetchLine(_executeSystems[i]);
    for (std::size_t i = 0; i < count; ++i) {
        if (const std::uint8_t* work = _executeWork[i]; work && *work == 0) continue;
        if (const std::size_t following = next(i + 1); following < count) {
            // The object's first word is the address of its table, where the call's entry lies near, and the offsets
            // that the call reads before it.
            const char* table;
            std::memcpy(&table, static_cast<const void*>(_executeSystems[following]), sizeof table);
            Engine::PrefetchLine(table - 32);
            Engine::PrefetchLine(table + 32);
            if (const std::size_t then = next(following + 1); then < count) Engine::PrefetchLine(_executeSystems[then]);
        }
        _executeSystems[i]->Execute();
    }
}

void Systems::Cleanup() {
    for (ICleanupSystem* system : _cleanupSystems) system->Cleanup();
}

void Systems::TearDown() {
    for (ITearDownSystem* system : _tearDownSystems) system->TearDown();
}

}  // namespace Ecs
