/*
 * Evaluates the tree of rules from the root down: a condition's check runs those of its children,
 * and a rule found complete latches and tells its listeners.
 */
#include "game/gameplay/modes/rules/game_mode_rules.h"

#include <algorithm>

namespace GameCore::SessionModes::Game::GameModeRules {

namespace {

bool IsMet(const RulePtr& rule) { return rule->IsCompleted() || rule->Check(); }

}

bool GameModeRuleBase::Check() {
    if (_isCompleted) return true;
    // A clean rule skips its test, so a leaf must be marked dirty, or override IsDirty, to be
    // tested at all.
    if (!IsDirty()) return false;
    _isCompleted = IsComplete();
    _isDirty = false;
    if (!_isCompleted) return false;
    // Over a copy, since a listener may remove itself while being told.
    for (const auto& listener : std::vector(_listeners)) listener->OnComplete();
    return true;
}

bool GameModeRuleBase::RemoveListener(const std::shared_ptr<IRuleCompleteListener>& listener) {
    const auto found = std::ranges::find(_listeners, listener);
    // Only the first match goes; a listener added twice stays once.
    if (found == _listeners.end()) return false;
    _listeners.erase(found);
    return true;
}

IConditionRule& ConditionRuleBase::AddRule(RulePtr rule) {
    _subRules.push_back(std::move(rule));
    return *this;
}

IConditionRule& ConditionRuleBase::AddRules(const std::vector<RulePtr>& rules) {
    for (const RulePtr& rule : rules) AddRule(rule);
    return *this;
}

void ConditionRuleBase::OnDispose() {
    for (const RulePtr& rule : _subRules) rule->Dispose();
}

// Stops at the first child that is met, so later ones are not checked in that pass.
bool AnyConditionRule::CheckCondition(const std::vector<RulePtr>& rules) { return std::ranges::any_of(rules, IsMet); }

// Every child is checked each time, so that each tells its own listeners when it completes.
bool AllConditionRule::CheckCondition(const std::vector<RulePtr>& rules) {
    return !rules.empty() && std::ranges::count_if(rules, IsMet) == std::ssize(rules);
}

void RulesManager::CheckRules() {
    // The copy outlasts a listener that starts the next round.
    if (const RulePtr root = _rootRule) root->Check();
}

void RulesManager::Reset() {
    // The root is cleared before it is disposed, so a check made meanwhile finds no rule.
    if (const RulePtr root = std::exchange(_rootRule, nullptr)) root->Dispose();
}

}
