/*
 * Calls the hooks of components as their state changes and as the frame goes on. Refresh compares
 * what a component is with what its node and flags say it should be, calls OnAwake, OnEnable or
 * OnDisable for the difference, and enlists a component that starts running. Four lists, one for
 * each kind of tick, are run from the loop's phases, and the start list is emptied before and
 * after each of the other three. Destruction sets _dying first, so that the same Refresh disables
 * the component before OnDestroy.
 */
#include <bit>

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/loop.h"
#include "platform/scene/node.h"

namespace Engine {

// The components that want one kind of tick, by execution order and then in the order they were enabled. A woken
// component goes back to the place it had before it slept.
class ComponentTicks {
public:
    static void Enlist(Component& component, bool woken = false) {
        for (ComponentTicks* ticks : {&start, &fixed, &update, &late}) {
            if (!(Due(component) & ticks->_tick) || (component._listedTicks & ticks->_tick)) continue;
            component._listedTicks |= ticks->_tick;
            // The tick's bit gives its index: LateTick is 8, with three zero bits below its one,
            // so its place is kept in _tickPlaces[3].
            uint32_t& place = component._tickPlaces[std::countr_zero(ticks->_tick)];
            if (!woken) place = ++placesGiven;
            ticks->Add({&component, component.ExecutionOrder(), place}, woken);
        }
    }

    // OnStart may enable further components, which land in _added again, so this goes on until a
    // run adds none.
    static void StartNewcomers() {
        while (!start._added.empty()) start.Run();
    }

    // Starting again afterwards means that what a tick creates has started before the frame is drawn.
    void RunStarted() {
        StartNewcomers();
        Run();
        StartNewcomers();
    }

    template <class Hook>
    static void Call(Component& component, Hook hook) {
        try {
            (component.*hook)();
        } catch (const std::exception& error) {
            Log::Exception(error, TypeName(typeid(component)) + " on " + component.GetNode().Path());
        }
    }

    static void Reset() {
        for (ComponentTicks* ticks : {&start, &fixed, &update, &late}) *ticks = {ticks->_tick, ticks->_hook};
    }

    static ComponentTicks start, fixed, update, late;

private:
    struct Entry {
        Ref<Component> component;
        int order;
        uint32_t place;

        auto Key() const { return std::pair(order, place); }
    };

    ComponentTicks(uint8_t tick, void (Component::*hook)()) : _tick(tick), _hook(hook) {}

    static uint8_t Due(const Component& component) { return component._wantedTicks & ~component._sleepingTicks; }

    bool Wanted(const Component* component) const {
        return component && component->_running && (Due(*component) & _tick);
    }

    std::vector<Entry>::iterator PlaceOf(const Entry& entry) {
        return std::ranges::lower_bound(_entries, entry.Key(), {}, &Entry::Key);
    }

    // A newcomer waits for the next run; a component woken during a run that has yet to reach its place joins it.
    void Add(Entry entry, bool woken) {
        if (woken && _calling) {
            const auto place = PlaceOf(entry);
            // While the entry at index 2 is being called, _next is 3. An entry inserted at 3 or
            // later is still reached; one at 2 or earlier would push the running entry to index 3,
            // where it would be called twice.
            if (place - _entries.begin() >= static_cast<std::ptrdiff_t>(_next)) {
                _entries.insert(place, std::move(entry));
                return;
            }
        }
        _added.push_back(std::move(entry));
    }

    void Run() {
        for (Entry& entry : _added) _entries.insert(PlaceOf(entry), std::move(entry));
        _added.clear();

        _calling = true;
        for (_next = 0; _next < _entries.size();) {
            // The index moves on before the call, as Add compares with it. No reference to the
            // entry is held, since an insertion during the hook may move the list's memory.
            Component* const component = _entries[_next++].component.Get();
            if (!Wanted(component)) continue;
            // Cleared before the call, so that OnStart is not repeated when it throws or when the
            // component is disabled and enabled again.
            if (_tick == Component::StartTick) component->_wantedTicks &= ~_tick;
            Call(*component, _hook);
        }
        _calling = false;
        std::erase_if(_entries, [this](const Entry& entry) {
            if (Wanted(entry.component.Get()) && _tick != Component::StartTick) return false;
            if (entry.component) entry.component->_listedTicks &= ~_tick;
            // A component that was disabled when its turn to start came, and enabled later in the
            // same run, still had its listed bit, so Enlist passed it over. With the bit cleared,
            // it is enlisted here for the next run.
            if (Wanted(entry.component.Get())) Enlist(*entry.component);
            return true;
        });
    }

    uint8_t _tick;
    void (Component::*_hook)();
    std::vector<Entry> _entries;
    std::vector<Entry> _added;
    // While the list runs, the index of the next entry to call.
    size_t _next = 0;
    bool _calling = false;
    static inline uint32_t placesGiven = 0;
};

ComponentTicks ComponentTicks::start(Component::StartTick, &Component::OnStart);
ComponentTicks ComponentTicks::fixed(Component::FixedTick, &Component::OnFixedUpdate);
ComponentTicks ComponentTicks::update(Component::UpdateTick, &Component::OnUpdate);
ComponentTicks ComponentTicks::late(Component::LateTick, &Component::OnLateUpdate);

namespace {

// After the services' ticks, which run at the default order: components show what the services decided.
constexpr int ComponentTickOrder = 100;

const Loop::System startSystem(Phase::Start, ComponentTicks::StartNewcomers);
const Loop::System fixedSystem(
    Phase::FixedUpdate, [] { ComponentTicks::fixed.RunStarted(); }, ComponentTickOrder);
const Loop::System updateSystem(
    Phase::Update, [] { ComponentTicks::update.RunStarted(); }, ComponentTickOrder);
const Loop::System lateSystem(
    Phase::LateUpdate, [] { ComponentTicks::late.RunStarted(); }, ComponentTickOrder);
const ResetHook resetTicks(ComponentTicks::Reset);

}

const std::string& Component::Name() const { return _node->Name(); }

bool Component::IsActiveAndEnabled() const { return _enabled && !_dying && _node && _node->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (std::exchange(_enabled, enabled) != enabled && _awake) Refresh();
}

void Component::Wake(uint8_t ticks) {
    const uint8_t woken = _sleepingTicks & ticks;
    if (!woken) return;
    _sleepingTicks &= ~woken;
    if (_running) ComponentTicks::Enlist(*this, true);
}

RoutineHandle Component::StartRoutine(Routine routine) { return Start(_routineOwner, std::move(routine)); }

// Any hook may change the state again, so each step looks afresh.
void Component::Refresh() {
    if (!_awake && !_dying && _node->ActiveInHierarchy()) {
        _awake = true;
        ComponentTicks::Call(*this, &Component::OnAwake);
    }
    if (_running != IsActiveAndEnabled()) {
        // The flag turns before the hook, so that a nested Refresh from within it sees the new
        // state and does not call the same hook again.
        _running = !_running;
        if (_running) ComponentTicks::Enlist(*this);
        ComponentTicks::Call(*this, _running ? &Component::OnEnable : &Component::OnDisable);
    }
    // Disabling the component alone leaves its routines running; an inactive node ends them.
    if (!_node->ActiveInHierarchy() && IsAlive()) StopAllRoutines();
}

void Component::RunLastHooks() {
    if (std::exchange(_dying, true)) return;
    Refresh();
    if (_awake) ComponentTicks::Call(*this, &Component::OnDestroy);
}

void Component::TearDown() {
    if (this == &_node->GetTransform()) return DestroyNow(_node);
    if (_dying) return;
    RunLastHooks();
    // A last hook may have destroyed the whole node, whose Retire has then ended this component
    // already.
    if (!IsAlive()) return;
    EndLife();
    _routineOwner.EndLife();

    const auto slot = std::ranges::find(_node->_components, this, &std::unique_ptr<Component>::get);
    Loop::ReleaseAtFrameEnd(std::move(*slot));
    _node->_components.erase(slot);
    _node->Reshaped();
}

}
