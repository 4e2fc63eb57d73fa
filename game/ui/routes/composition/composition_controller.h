// The 3D backdrop behind the menu and the lobby, as the screens know it: each screen has a state, and asks for it by a
// trigger.
#pragma once

#include <cstdint>

#include "platform/base/enum_names.h"
#include "platform/base/event.h"

namespace GameCore::UserInterfaceFramework::SceneComposition {

enum class CompositionState : std::int32_t {
    None,
    Initialized,
    MainMenu,
    Ship,
    Complete,
    Options,
    Inventory,
    Avatar,
    PrimaryWeapon,
    SecondaryWeapon,
    Common,
    PlayerLobbyIdle,
    ColoredAvatar,
    ColoredShip,
    ColoredPrimaryWeapon,
    ColoredSecondaryWeapon,
    FirstEnter
};
ENUM_NAMES(CompositionState, None, Initialized, MainMenu, Ship, Complete, Options, Inventory, Avatar, PrimaryWeapon,
           SecondaryWeapon, Common, PlayerLobbyIdle, ColoredAvatar, ColoredShip, ColoredPrimaryWeapon,
           ColoredSecondaryWeapon, FirstEnter)

enum class CompositionTrigger : std::uint8_t {
    Initialize,
    ToMainMenu,
    ToShip,
    Complete,
    ToOptions,
    ToInventory,
    ToAvatar,
    ToPrimaryWeapon,
    ToSecondaryWeapon,
    ToCommon,
    ToPlayerLobbyIdle,
    ToColoredAvatar,
    ToColoredShip,
    ToColoredPrimaryWeapon,
    ToColoredSecondaryWeapon,
    ToFirstEnter
};
ENUM_NAMES(CompositionTrigger, Initialize, ToMainMenu, ToShip, Complete, ToOptions, ToInventory, ToAvatar,
           ToPrimaryWeapon, ToSecondaryWeapon, ToCommon, ToPlayerLobbyIdle, ToColoredAvatar, ToColoredShip,
           ToColoredPrimaryWeapon, ToColoredSecondaryWeapon, ToFirstEnter)

namespace Interfaces {

// From, to, by trigger.
using LayerStateTransition = Engine::Event<CompositionState, CompositionState, CompositionTrigger>;

class ICompositionScene {
public:
    virtual ~ICompositionScene() = default;

    // True when the move ended normally.
    Engine::Event<bool> TransitionEnd;
};

class ICompositionController {
public:
    virtual ~ICompositionController() = default;

    LayerStateTransition LayerStateChanged;
    // The camera has arrived. Not raised for a state that was left before that.
    LayerStateTransition LayerStateEntered;

    virtual bool Initialized() const = 0;
    // Null before the first screen's state, and after Unload.
    virtual ICompositionScene* Current() const = 0;

    virtual void Load() = 0;
    virtual bool ExistingLoaded() const = 0;
    // What a scene waits for: every composition has loaded or failed. The states of a failed one are entered at once,
    // with nothing to see.
    virtual bool LoadingEnded() const = 0;

    virtual bool IsInComposition(CompositionState state) const = 0;
    // A trigger that the state does not permit, its own included, is only logged.
    virtual void SetTrigger(CompositionTrigger transitTrigger) = 0;
    virtual void ToComplete() = 0;
    virtual void Unload() = 0;
};

class ICompositionManager {
public:
    virtual ~ICompositionManager() = default;

    Engine::Event<> CompositionChange;

    // Missing in a scene without a backdrop.
    virtual Engine::Ref<ICompositionController> Current() const = 0;
};

class ICompositionHolder {
public:
    virtual ~ICompositionHolder() = default;

    virtual void SetController(ICompositionController& controller) = 0;
    virtual void DropController() = 0;
};

}
}
