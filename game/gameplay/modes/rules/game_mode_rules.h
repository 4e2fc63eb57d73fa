// A round ends when its tree of rules completes. Leaves watch one fact, conditions combine their children, and the root
// is polled once a frame. A completed rule stays so, and tells its listeners once.
#pragma once

#include <memory>
#include <vector>

#include "game/core/objects/disposable_object.h"
#include "platform/base/event.h"
#include "platform/di/container.h"

namespace GameCore::SessionModes::Game::GameModeRules {

class IRuleCompleteListener {
public:
    virtual ~IRuleCompleteListener() = default;
    virtual void OnComplete() = 0;
};

class IGameModeRule : public virtual Di::IDisposable {
public:
    virtual bool IsCompleted() const = 0;
    // Only a dirty rule is evaluated by a check.
    virtual bool IsDirty() const = 0;
    virtual bool Check() = 0;
    virtual void AddListener(std::shared_ptr<IRuleCompleteListener> listener) = 0;
    virtual bool RemoveListener(const std::shared_ptr<IRuleCompleteListener>& listener) = 0;
    virtual void SetDirty() = 0;
};

using RulePtr = std::shared_ptr<IGameModeRule>;

// Owns its children, and disposes them with itself.
class IConditionRule : public virtual IGameModeRule {
public:
    virtual IConditionRule& AddRule(RulePtr rule) = 0;
    virtual IConditionRule& AddRules(const std::vector<RulePtr>& rules) = 0;
};

class IRulesManager {
public:
    virtual ~IRulesManager() = default;

    // Each call makes a new rule, whose constructor gets the match's services.
    template <std::derived_from<IGameModeRule> TRule>
    std::shared_ptr<TRule> CreateRule() {
        return Container().Instantiate<TRule>();
    }
    template <std::derived_from<IConditionRule> TRule>
    std::shared_ptr<TRule> CreateConditionRule() {
        return CreateRule<TRule>();
    }

    // A previous root is replaced without being disposed; Reset disposes it.
    virtual void SetRootRule(RulePtr rule) = 0;
    virtual void CheckRules() = 0;
    virtual void Reset() = 0;

protected:
    virtual Di::Container& Container() const = 0;
};

class GameModeRuleBase : public Utility::Objects::DisposableObject, public virtual IGameModeRule {
public:
    bool IsCompleted() const final { return _isCompleted; }
    bool IsDirty() const override { return _isDirty; }
    bool Check() final;
    void AddListener(std::shared_ptr<IRuleCompleteListener> listener) final {
        _listeners.push_back(std::move(listener));
    }
    bool RemoveListener(const std::shared_ptr<IRuleCompleteListener>& listener) final;
    void SetDirty() final { _isDirty = true; }

protected:
    // The rule's own test.
    virtual bool IsComplete() = 0;

private:
    std::vector<std::shared_ptr<IRuleCompleteListener>> _listeners;
    bool _isDirty = false;
    bool _isCompleted = false;
};

class ConditionRuleBase : public GameModeRuleBase, public IConditionRule {
public:
    bool IsDirty() const final { return true; }
    IConditionRule& AddRule(RulePtr rule) final;
    IConditionRule& AddRules(const std::vector<RulePtr>& rules) final;

protected:
    virtual bool CheckCondition(const std::vector<RulePtr>& rules) = 0;

private:
    bool IsComplete() final { return CheckCondition(_subRules); }
    void OnDispose() final;

    std::vector<RulePtr> _subRules;
};

// Without children, neither of these two ever completes.
class AnyConditionRule final : public ConditionRuleBase {
    bool CheckCondition(const std::vector<RulePtr>& rules) override;
};

class AllConditionRule final : public ConditionRuleBase {
    bool CheckCondition(const std::vector<RulePtr>& rules) override;
};

class ActionRuleListener final : public IRuleCompleteListener {
public:
    explicit ActionRuleListener(const Engine::Callback<>& ruleComplete) { RuleComplete.Add(ruleComplete); }

    Engine::Event<> RuleComplete;

    void OnComplete() override { RuleComplete(); }
};

class RulesManager final : public IRulesManager {
public:
    explicit RulesManager(Di::Container& diContainer) : _diContainer(diContainer) {}

    void SetRootRule(RulePtr rule) override { _rootRule = std::move(rule); }
    void CheckRules() override;
    void Reset() override;

private:
    Di::Container& Container() const override { return _diContainer; }

    Di::Container& _diContainer;
    RulePtr _rootRule;
};

}
