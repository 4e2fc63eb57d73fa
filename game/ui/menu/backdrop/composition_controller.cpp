/*
 * Drives the menu's backdrop with a state machine, in which each spot of the menu is a state tied
 * to a composition and a sub-preset. Load must create the compositions before a trigger leads to a
 * spot. Leaving a state breaks off the running move, and entering the next one makes its
 * composition current and sends the main layer to the sub-preset. LayerStateChanged is raised by
 * the machine's transition, LayerStateEntered only once the composition reports the end of its
 * move. The composition left behind is closed at that point, so it stays up until the new one has
 * arrived.
 */
#include "game/ui/menu/backdrop/composition_controller.h"

#include <algorithm>

#include "game/core/logging/debug_log.h"
#include "game/ui/menu/backdrop/composition.h"

namespace GameLayer::UserInterface::SceneComposition {

using GameCore::Logging::DebugLog;
using GameCore::Logging::LogCtg;

namespace {

using State = CompositionState;
using Trigger = CompositionTrigger;

constexpr const char* SimpleRootName = "SceneSpaceRoot";
// Each composition is built with this same preset, so the states differ only in their composition
// and sub-preset.
constexpr const char* DefaultPresetKey = "front_view";

constexpr const char* OptionsComposition = "options_composition";
constexpr const char* MainMenuComposition = "main_menu_composition";
constexpr const char* PlayerLobbyComposition = "player_lobby_composition";
constexpr const char* FirstEnterComposition = "first_enter_composition";

constexpr const char* SubPresetToIdle = "to_idle_view";
constexpr const char* SubPresetToAvatar = "to_avatar_view";
constexpr const char* SubPresetToEmpty = "to_empty_view";
constexpr const char* SubPresetToCommon = "to_common_view";
constexpr const char* SubPresetToMain = "to_main_menu_view";
constexpr const char* SubPresetFromShip = "from_ship_view";
constexpr const char* SubPresetFromPrimary = "from_primary_view";
constexpr const char* SubPresetFromSecondary = "from_secondary_view";
constexpr const char* SubPresetFromAvatar = "from_avatar_view";
constexpr const char* SubPresetToShip = "to_ship_view";
constexpr const char* SubPresetToPrimary = "to_primary_view";
constexpr const char* SubPresetToSecondary = "to_secondary_view";
constexpr const char* SubPresetToColoredAvatar = "to_colored_avatar";
constexpr const char* SubPresetToColoredShip = "to_colored_ship";
constexpr const char* SubPresetToColoredPrimary = "to_colored_primary";
constexpr const char* SubPresetToColoredSecondary = "to_colored_secondary";

struct MenuSpot {
    State Destination;
    Trigger By;
    const char* CompositionKey;
    const char* SubPresetKey;  // Null where it depends on the state that is left.
};

// Each of these can be reached from every other.
constexpr MenuSpot MenuSpots[] = {
    {State::MainMenu, Trigger::ToMainMenu, MainMenuComposition, SubPresetToMain},
    {State::Ship, Trigger::ToShip, MainMenuComposition, SubPresetToShip},
    {State::Avatar, Trigger::ToAvatar, MainMenuComposition, SubPresetToAvatar},
    {State::PrimaryWeapon, Trigger::ToPrimaryWeapon, MainMenuComposition, SubPresetToPrimary},
    {State::SecondaryWeapon, Trigger::ToSecondaryWeapon, MainMenuComposition, SubPresetToSecondary},
    {State::Common, Trigger::ToCommon, MainMenuComposition, SubPresetToEmpty},
    {State::Options, Trigger::ToOptions, OptionsComposition, SubPresetToEmpty},
    {State::Inventory, Trigger::ToInventory, MainMenuComposition, nullptr},
    {State::ColoredAvatar, Trigger::ToColoredAvatar, MainMenuComposition, SubPresetToColoredAvatar},
    {State::ColoredShip, Trigger::ToColoredShip, MainMenuComposition, SubPresetToColoredShip},
    {State::ColoredPrimaryWeapon, Trigger::ToColoredPrimaryWeapon, MainMenuComposition, SubPresetToColoredPrimary},
    {State::ColoredSecondaryWeapon, Trigger::ToColoredSecondaryWeapon, MainMenuComposition,
     SubPresetToColoredSecondary},
};

// Null where the backdrop stays as it is.
const char* InventorySubPreset(State source) {
    // Inventory is shown from the side it was entered from: coming from Ship gives from_ship_view,
    // while MainMenu or Options gives to_common_view. The colored states fall to the default, and
    // the null makes the entry action in ConfigureSpot skip OnEntry.
    switch (source) {
        case State::Ship: return SubPresetFromShip;
        case State::Avatar: return SubPresetFromAvatar;
        case State::PrimaryWeapon: return SubPresetFromPrimary;
        case State::SecondaryWeapon: return SubPresetFromSecondary;
        case State::Initialized:
        case State::MainMenu:
        case State::Complete:
        case State::Options:
        case State::Common: return SubPresetToCommon;
        default: return nullptr;
    }
}

}

void CompositionManager::SetController(ICompositionController& controller) {
    // There is one controller at a time. A second one is refused with an exception, and the first
    // stays in place.
    if (_current) throw Engine::InvalidOperationError("Composition controller already exist");
    _current = controller;
    CompositionChange();
}

CompositionController::CompositionController(ICompositionHolder& compositionHolder,
                                             GameCore::Configuration::Config<CompositionConfig> config,
                                             IGameCamera& camera)
    : _compositionHolder(compositionHolder),
      _config(config),
      _camera(camera),
      _root(Engine::Node::Create(SimpleRootName)->GetTransform()) {
    // The machine has to be configured before the first trigger, as None leads to Initialized only
    // through the permit made there.
    ConfigureStateMachine();
    _stateMachine.Fire(Trigger::Initialize);
}

void CompositionController::Dispose() {
    _initialized = false;
    _compositionHolder.DropController();
}

ICompositionScene* CompositionController::Current() const { return _current.get(); }

void CompositionController::Load() {
    // A key that has no layer data in the config makes the constructor of Composition throw, and
    // the keys after it are then not loaded.
    for (const char* key : {OptionsComposition, MainMenuComposition, PlayerLobbyComposition, FirstEnterComposition})
        PreloadComposition(key);
}

bool CompositionController::ExistingLoaded() const {
    // True with no compositions at all, as is LoadingEnded. Before Load, therefore, neither of
    // them tells that something is ready.
    return std::ranges::all_of(_compositions, [](const auto& entry) { return entry.second->ExistingLoaded(); });
}

bool CompositionController::LoadingEnded() const {
    return std::ranges::none_of(_compositions, [](const auto& entry) { return entry.second->IsLoading(); });
}

void CompositionController::Unload() {
    ToComplete();
    // These hold shared ownership, so the compositions would outlive the clearing of the map if
    // they were not let go too. With the transition reset, OnTransitionEnd has no arrival left to
    // report.
    _current = _previous = nullptr;
    _currentTransition.reset();
    _compositions.clear();
}

void CompositionController::ConfigureStateMachine() {
    _stateMachine.OnUnhandledTrigger(this, &CompositionController::OnUnhandledTriggerAction);
    _stateMachine.OnTransitioned(this, &CompositionController::OnTransitionAction);

    _stateMachine.Configure(State::None).Permit(Trigger::Initialize, State::Initialized);
    // From here only the main menu, the first entry and the lobby can be reached; the other menu
    // spots open up from there or from Complete.
    _stateMachine.Configure(State::Initialized)
        .OnEntry(this, &CompositionController::OnInitialized)
        .Permit(Trigger::ToMainMenu, State::MainMenu)
        .Permit(Trigger::ToFirstEnter, State::FirstEnter)
        .Permit(Trigger::ToPlayerLobbyIdle, State::PlayerLobbyIdle);
    ConfigureSpot(State::FirstEnter, FirstEnterComposition, SubPresetToCommon)
        .Permit(Trigger::ToMainMenu, State::MainMenu);
    // The lobby has no way to another spot of its own. It can only go to Complete, through the
    // permit that ConfigureSpot adds.
    ConfigureSpot(State::PlayerLobbyIdle, PlayerLobbyComposition, SubPresetToIdle);

    // After Complete any spot of the table can be entered again, but not FirstEnter or
    // PlayerLobbyIdle, which are not in it.
    const auto complete = _stateMachine.Configure(State::Complete).OnEntry(this, &CompositionController::OnComplete);
    for (const MenuSpot& spot : MenuSpots) {
        complete.Permit(spot.By, spot.Destination);
        const auto state = ConfigureSpot(spot.Destination, spot.CompositionKey, spot.SubPresetKey);
        // Each of the 12 spots permits the other 11 but not itself. Firing ToShip while in Ship
        // thus changes nothing and ends as a warning in OnUnhandledTriggerAction.
        for (const MenuSpot& other : MenuSpots) {
            if (&other != &spot) state.Permit(other.By, other.Destination);
        }
    }
}

CompositionController::Machine::StateConfiguration CompositionController::ConfigureSpot(State state,
                                                                                        const char* compositionKey,
                                                                                        const char* subPresetKey) {
    // The keys are captured as bare pointers and read on each later entry, so they must live as
    // long as the machine. The string constants above do. The sub-preset is chosen on entry, since
    // only then is the source state known.
    const auto enter = [this, compositionKey, subPresetKey](const Machine::Transition& transition) {
        if (const char* point = subPresetKey ? subPresetKey : InventorySubPreset(transition.Source))
            OnEntry(transition, compositionKey, point);
    };
    return _stateMachine.Configure(state)
        .OnEntry(this, enter)
        .OnExit(this, &CompositionController::OnExit)
        .Permit(Trigger::Complete, State::Complete);
}

void CompositionController::PreloadComposition(const std::string& key) {
    // A second Load keeps the compositions that exist, with their pools, and only warns.
    if (_compositions.contains(key)) return DebugLog::Warning("This composition " + key + " already loaded");
    // The list of secondary layers is empty rather than absent, which spares the warning in
    // Composition::HasSecondaryLayersConfig.
    _compositions.emplace(key, std::make_shared<Composition>(key, DefaultPresetKey, _config, _camera, _root,
                                                             std::vector<SubLayerPreset>()));
}

void CompositionController::OnEntry(const Machine::Transition& transition, const std::string& compositionKey,
                                    const char* subPresetKey) {
    // A missing composition is logged, and the current one and its transition stay as they were.
    const auto found = _compositions.find(compositionKey);
    if (found == _compositions.end()) return DebugLog::Error("Entry composition " + compositionKey + " is not exist");

    // The transition is stored before anything can call OnTransitionEnd, which reads it and
    // _previous. Going from Ship to Avatar leaves _previous equal to _current, as both use
    // main_menu_composition.
    _currentTransition = transition;
    _previous = std::exchange(_current, found->second);
    // The screen keeps the door shut until it hears of the arrival, which a set that failed to load would never report.
    if (!_current->IsLoading() && !_current->ExistingLoaded()) return OnTransitionEnd(false);

    // The subscription comes before the move, so that an end raised during the call below is heard
    // as well. A composition that is still loading is sent on its way too.
    _current->TransitionEnd.Add(this, &CompositionController::OnTransitionEnd);
    _current->ReplaceMainLayerFocus(subPresetKey, false);
}

void CompositionController::OnExit() {
    if (!_current) return;
    // Break cuts the composition's link to its main layer, so the broken move does not count as an
    // arrival. The controller's own subscription goes next, since the next OnEntry adds it again.
    _current->Break(false);
    _current->TransitionEnd.Remove(this, &CompositionController::OnTransitionEnd);
}

void CompositionController::OnComplete() {
    // The current composition is closed but stays current, so that a later entry from Complete
    // finds it as the previous one.
    if (_current) _current->Close();
}

void CompositionController::OnTransitionEnd(bool) {
    // A copy is taken, so the three values stay the same while listeners run, even if one of them
    // fires the next trigger.
    if (const auto transition = _currentTransition)
        LayerStateEntered(transition->Source, transition->Destination, transition->Trigger);
    // From MainMenu to Options this closes main_menu_composition. From Ship to Avatar both are the
    // same composition, which must stay open.
    if (_previous && _previous != _current) _previous->Close();
}

void CompositionController::OnTransitionAction(const Machine::Transition& transition) {
    LayerStateChanged(transition.Source, transition.Destination, transition.Trigger);
}

void CompositionController::OnUnhandledTriggerAction(State state, Trigger trigger) {
    DebugLog::WarningFormat(LogCtg::UiRoutes, "Layer {0} was fired by unhandled trigger {1} in state {2}",
                            Engine::FullTypeName(typeid(*this)), trigger, state);
}

}
