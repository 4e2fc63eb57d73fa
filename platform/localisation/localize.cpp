/*
 * Keeps text components showing the current language: an enabled Localize finds the first target
 * that fits its node and writes its term's translation through it. Targets join and leave one
 * shared list as they are constructed and destroyed, and RefreshAll raises one shared event to
 * which the enabled components listen.
 */
#include "platform/localisation/localize.h"

#include <algorithm>

#include "platform/assets/registry.h"
#include "platform/localisation/localisation.h"

namespace Localisation {
namespace {

// By priority.
std::vector<const Target*>& Targets() {
    // Local to the function, so the list exists even for a target constructed before this file's
    // statics.
    static std::vector<const Target*> targets;
    return targets;
}

Engine::Event<>& Refreshing() {
    static Engine::Event<> event;
    return event;
}

}  // namespace

REGISTER_TYPE(Localize)

Target::Target(std::string name, int priority) : Name(std::move(name)), Priority(priority) {
    Targets().insert(std::ranges::upper_bound(Targets(), priority, {}, &Target::Priority), this);
}

Target::~Target() { std::erase(Targets(), this); }

void Term::Load(const Engine::Data& data) {
    Key = data.Text();
    if (!Key.empty() && !TryTranslate(Key)) data.Fail("there is no text \"" + Key + "\"");
}

void Localize::RefreshAll() { Refreshing()(); }

void Localize::OnEnable() {
    Refreshing().Add(this, &Localize::Translate);
    Translate();
}

void Localize::OnDisable() { Refreshing().Remove(this, &Localize::Translate); }

void Localize::Translate() {
    const auto target = std::ranges::find_if(Targets(), [this](const Target* each) { return each->Fits(GetNode()); });
    if (target == Targets().end()) return;
    // The original text stays as the term, so later refreshes do not look up a translation.
    if (_term.Key.empty()) _term.Key = (*target)->CurrentText(GetNode());
    if (const auto translation = TryTranslate(_term.Key)) (*target)->Apply(GetNode(), *translation);
}

}  // namespace Localisation
