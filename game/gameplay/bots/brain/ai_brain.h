// A brain owns one behaviour tree and drives one entity with it.
#pragma once

#include <memory>

#include "game/core/objects/disposable_object.h"
#include "game/gameplay/bots/tree/behavior_tree_builder.h"
#include "platform/ecs/handle.h"

namespace GameCore::Ai {

using BehaviorTree = Utility::TarnwickBehaviorTree::Runtime::BehaviorTree::BehaviorTree;
using IBehaviorBuilder = Utility::TarnwickBehaviorTree::Runtime::BehaviorTree::Builder::IBehaviorBuilder;

struct AiBrainArguments {
    float AggressionRatePct = 0;
};

// IAiBrain<> is any brain, whatever it drives.
template <class TEntity = void>
class IAiBrain;

template <>
class IAiBrain<void> : public virtual Di::IDisposable {
public:
    // Null before the first Init.
    virtual BehaviorTree* Tree() const = 0;
    // For whoever ticks several brains in turn: asks for the memory that the next tick reads, so that it arrives while
    // the brain before ticks.
    virtual void PrefetchForTick() const = 0;
    virtual void DoLogic(float deltaTime) = 0;
    virtual void Reset() = 0;
};

template <class TEntity>
class IAiBrain : public IAiBrain<> {
public:
    virtual void Init(TEntity& entity) = 0;
};

namespace Impl {

template <class TEntity>
class AiBrainBase : public Utility::Objects::DisposableObject, public IAiBrain<TEntity> {
public:
    const AiBrainArguments& BrainArguments() const { return _brainArguments; }
    // Null once reset.
    TEntity* Entity() const { return _entity; }
    // Of the running tick; 0 outside one.
    float DeltaTime() const { return _deltaTime; }
    BehaviorTree* Tree() const override { return _tree.get(); }
    void PrefetchForTick() const override {
        if (_tree) _tree->PrefetchNodes();
    }

    // The tree is built only by the first call.
    void Init(TEntity& entity) override {
        CheckAndThrowDisposed();
        _entity = entity;
        if (_tree) return;
        OnInitialize();
        auto builder =
            Utility::TarnwickBehaviorTree::Runtime::BehaviorTree::Builder::BehaviorTreeBuilder::Create("Default");
        OnCreateBehaviour(builder);
        _tree = builder.Build();
    }

    void DoLogic(float deltaTime) override {
        if (!_tree) throw Engine::InvalidOperationError("The brain has not been given an entity");
        _deltaTime = deltaTime;
        OnPreTick(deltaTime);
        _tree->Tick();
        OnPostTick(deltaTime);
        _deltaTime = 0;
    }

    void Reset() override {
        OnReset();
        _entity = nullptr;
    }

protected:
    explicit AiBrainBase(const AiBrainArguments& brainArguments) : _brainArguments(brainArguments) {}

    void OnDispose() override { Reset(); }
    virtual void OnCreateBehaviour(IBehaviorBuilder& builder) = 0;
    virtual void OnInitialize() {}
    virtual void OnReset() {}
    virtual void OnPreTick(float deltaTime) {}
    virtual void OnPostTick(float deltaTime) {}
    // For a brain whose leaves read its own fields: the lines of the whole object.
    static void PrefetchObject(const void* object, size_t bytes) {
        const auto* first = static_cast<const char*>(object);
        for (size_t offset = 0; offset < bytes; offset += Utility::TarnwickBehaviorTree::Runtime::LineBytes)
            Utility::TarnwickBehaviorTree::Runtime::PrefetchLine(first + offset);
        Utility::TarnwickBehaviorTree::Runtime::PrefetchLine(first + bytes - 1);
    }

private:
    AiBrainArguments _brainArguments;
    Ecs::Handle<TEntity> _entity;
    float _deltaTime = 0;
    std::shared_ptr<BehaviorTree> _tree;
};

}
}
