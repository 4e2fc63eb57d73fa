// How an interactable scene object looks. Its view passes the objective's progress on to the modules below it.
#pragma once

#include <vector>

#include "platform/scene/node.h"

class GameEntity;

namespace GameCore::InteractionSystem {

enum class InteractiveType : int32_t { None, Objective, Item, Environment };

// One visual part of an interactable object. It gets the raw amount and its maximum, and does its
// own scaling.
class IViewModule {
public:
    virtual ~IViewModule() = default;
    virtual void SetViewValue(uint16_t teamIdx, float amount, float maxAmount) = 0;
};

template <class TEntity>
class IInteractiveView {
public:
    virtual ~IInteractiveView() = default;
    virtual void SetObjectiveValue(uint16_t teamIdx, float amount, float maxAmount) = 0;
    virtual void SetActiveInteraction(bool active) = 0;
};

// Passing on the progress is fixed here by the final methods; a subclass can change only how it
// reacts to SetActiveInteraction.
template <class TEntity>
class InteractiveViewBase : public Engine::Component, public IInteractiveView<TEntity> {
public:
    void SetObjectiveValue(uint16_t teamIdx, float amount, float maxAmount) final {
        for (const auto& module : _modules) module->SetViewValue(teamIdx, amount, maxAmount);
    }
    void SetActiveInteraction(bool active) override {}

private:
    // The modules are gathered once. Before this runs the list is empty and SetObjectiveValue does
    // nothing, and a module that is added below the node later is not picked up.
    void OnStart() final { _modules = GetComponentsInChildren<IViewModule>(); }

    std::vector<Engine::Ref<IViewModule>> _modules;
};

}

namespace GameLayer::Interaction {

using GameInteractiveView = GameCore::InteractionSystem::InteractiveViewBase<GameEntity>;

// Ties a scene object's kind to its view. Both are given at construction and have no setters.
class SceneObjectRecord {
public:
    SceneObjectRecord(GameCore::InteractionSystem::InteractiveType interactiveType,
                      Engine::Ref<GameInteractiveView> interactiveView)
        : _interactiveType(interactiveType), _interactiveView(std::move(interactiveView)) {}

    GameCore::InteractionSystem::InteractiveType InteractiveType() const { return _interactiveType; }
    const Engine::Ref<GameInteractiveView>& InteractiveView() const { return _interactiveView; }

private:
    GameCore::InteractionSystem::InteractiveType _interactiveType;
    Engine::Ref<GameInteractiveView> _interactiveView;
};

// Adds nothing to the base: it forwards progress to its modules and ignores SetActiveInteraction.
class InteractionView final : public GameInteractiveView {};

namespace InteractiveViews {

class EmptyInteractionView final : public GameInteractiveView {};

class ObjectiveCapturePointInteractionView final : public GameInteractiveView {
public:
    // Switches the node of the wired transform rather than the view's own node. The transform must
    // be set, as it is used without a check.
    void SetActiveInteraction(bool active) override { _triggerTransform->GetNode().SetActive(active); }

    STORED_FIELDS(_triggerTransform)

private:
    Engine::Ref<Engine::Transform> _triggerTransform;
};

// Shows each team's progress as the length, along z, of a fill object.
class ObjectiveCapturePointFillModule final : public Engine::Component,
                                              public GameCore::InteractionSystem::IViewModule {
public:
    void SetViewValue(uint16_t teamIdx, float amount, float maxAmount) override;

    STORED_FIELDS(_firstTeamFillView, _firstTeamFillMaxScale, _secondTeamFillView, _secondTeamFillMaxScale,
                  _defaultScale)

private:
    void OnStart() override;

    Engine::Ref<Engine::Transform> _firstTeamFillView;
    // The z length at full progress. An amount of 0 gives 0.1 whatever this is.
    float _firstTeamFillMaxScale = 1;
    Engine::Ref<Engine::Transform> _secondTeamFillView;
    float _secondTeamFillMaxScale = 1;
    // The length of both fills from OnStart until the first value arrives. It equals the length
    // for an amount of 0, so a first value of 0 causes no visible jump; a change to one of the two
    // constants needs the other.
    float _defaultScale = 0.1f;
};

}
}
