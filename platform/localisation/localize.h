// Keeps a text on its node in the current language:
//
//     Localize: {term: MENU/PLAY}
//
// Without a term it takes the text that its target holds when it is first enabled.
#pragma once

#include <string>

#include "platform/base/stored.h"
#include "platform/scene/node.h"

namespace Engine {
class Data;
}

namespace Localisation {

// Lets Localize write into one kind of component. Of those that fit a node, the lowest priority number is used.
//
//     const Localisation::TargetOf<Text> textTarget("Text", 200, &Text::Value, &Text::SetValue);
class Target {
public:
    Target(std::string name, int priority);
    Target(const Target&) = delete;
    virtual ~Target();

    virtual bool Fits(const Engine::Node& node) const = 0;
    virtual std::string CurrentText(const Engine::Node& node) const = 0;
    virtual void Apply(const Engine::Node& node, const std::string& translation) const = 0;

    const std::string Name;
    const int Priority;
};

template <class TComponent>
class TargetOf : public Target {
public:
    using Getter = std::function<std::string(const TComponent&)>;
    using Setter = std::function<void(TComponent&, const std::string&)>;

    TargetOf(std::string name, int priority, Getter get, Setter set)
        : Target(std::move(name), priority), _get(std::move(get)), _set(std::move(set)) {}

    bool Fits(const Engine::Node& node) const override { return static_cast<bool>(node.GetComponent<TComponent>()); }
    std::string CurrentText(const Engine::Node& node) const override { return _get(*node.GetComponent<TComponent>()); }
    void Apply(const Engine::Node& node, const std::string& translation) const override {
        if (CurrentText(node) != translation) _set(*node.GetComponent<TComponent>(), translation);
    }

private:
    Getter _get;
    Setter _set;
};

// A term as a stored field: one that no text file defines is a content error.
struct Term {
    std::string Key;

    void Load(const Engine::Data& data);
};

class Localize final : public Engine::Component {
public:
    STORED_FIELDS(_term)

    // Every enabled Localize writes its text again.
    static void RefreshAll();

private:
    void OnEnable() override;
    void OnDisable() override;
    void Translate();

    Term _term;
};

}  // namespace Localisation
