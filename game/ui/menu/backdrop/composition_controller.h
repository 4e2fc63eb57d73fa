// The backdrop of one scene: a state machine whose states are the screens' places in it. The manager, which lasts for
// the run, is how screens find the controller of the current scene.
#pragma once

#include <map>
#include <optional>

#include "game/core/config/config.h"
#include "game/presentation/camera/camera_interfaces.h"
#include "game/ui/routes/composition/composition_controller.h"
#include "platform/di/life_cycle.h"
#include "platform/fsm/state_machine.h"

namespace Engine {
class Transform;
}
namespace GameCore::UserInterfaceFramework::SceneComposition::Data::Config {
class CompositionConfig;
}

namespace GameLayer::UserInterface::SceneComposition {

using GameCore::UserInterfaceFramework::SceneComposition::CompositionState;
using GameCore::UserInterfaceFramework::SceneComposition::CompositionTrigger;
using GameCore::UserInterfaceFramework::SceneComposition::Data::Config::CompositionConfig;
using GameCore::UserInterfaceFramework::SceneComposition::Interfaces::ICompositionController;
using GameCore::UserInterfaceFramework::SceneComposition::Interfaces::ICompositionHolder;
using GameCore::UserInterfaceFramework::SceneComposition::Interfaces::ICompositionManager;
using GameCore::UserInterfaceFramework::SceneComposition::Interfaces::ICompositionScene;

class Composition;

// Keeps one controller at a time. DropController takes no argument and clears whatever is held, so
// an old scene's drop has to come before the next scene's SetController; in the other order it
// would clear the new controller.
class CompositionManager final : public ICompositionHolder, public ICompositionManager {
public:
    // Empty before the first SetController and again after DropController, so a caller between two
    // scenes has to expect no controller.
    Engine::Ref<ICompositionController> Current() const override { return _current; }
    void SetController(ICompositionController& controller) override;
    void DropController() override { _current = {}; }

private:
    Engine::Ref<ICompositionController> _current;
};

class CompositionController final : public Engine::Tracked,
                                    public ICompositionController,
                                    public Di::IInitializable,
                                    public Di::IDisposable {
public:
    // The holder and the camera are kept as references, so both must outlive the controller.
    CompositionController(ICompositionHolder& compositionHolder,
                          GameCore::Configuration::Config<CompositionConfig> config,
                          GameCore::Cameras::Interfaces::IGameCamera& camera);

    // Registration makes the controller findable but not ready: _initialized stays false until
    // OnInitialized runs, so a screen that finds the controller still has to ask Initialized().
    void Initialize() override { _compositionHolder.SetController(*this); }
    void Dispose() override;

    bool Initialized() const override { return _initialized; }
    ICompositionScene* Current() const override;
    void Load() override;
    bool ExistingLoaded() const override;
    bool LoadingEnded() const override;
    bool IsInComposition(CompositionState state) const override { return _stateMachine.IsInState(state); }
    // Fires straight into the state machine, so the machine's rules for the present state decide
    // what a trigger does. ToComplete takes the same way with the Complete trigger.
    void SetTrigger(CompositionTrigger transitTrigger) override { _stateMachine.Fire(transitTrigger); }
    void ToComplete() override { SetTrigger(CompositionTrigger::Complete); }
    void Unload() override;

private:
    using Machine = Fsm::StateMachine<CompositionState, CompositionTrigger>;

    void ConfigureStateMachine();
    // Returns the configuration of the state so that the caller can go on adding rules to it. The
    // keys come as plain pointers, which do not own their text.
    Machine::StateConfiguration ConfigureSpot(CompositionState state, const char* compositionKey,
                                              const char* subPresetKey);
    void PreloadComposition(const std::string& key);

    void OnInitialized() { _initialized = true; }
    void OnEntry(const Machine::Transition& transition, const std::string& compositionKey, const char* subPresetKey);
    void OnExit();
    void OnComplete();
    void OnTransitionEnd(bool);
    void OnTransitionAction(const Machine::Transition& transition);
    void OnUnhandledTriggerAction(CompositionState state, CompositionTrigger trigger);

    ICompositionHolder& _compositionHolder;
    GameCore::Configuration::Config<CompositionConfig> _config;
    GameCore::Cameras::Interfaces::IGameCamera& _camera;
    Engine::Ref<Engine::Transform> _root;
    // Ownership is shared with _current and _previous: a composition erased from the map lives on
    // while one of them still points to it.
    std::map<std::string, std::shared_ptr<Composition>> _compositions;
    // Starts in None, so the first trigger is judged by the rules of that state.
    Machine _stateMachine{CompositionState::None};
    std::shared_ptr<Composition> _current;
    std::shared_ptr<Composition> _previous;
    // Empty while no transition is recorded, which a plain Transition could not express.
    std::optional<Machine::Transition> _currentTransition;
    bool _initialized = false;
};

}
