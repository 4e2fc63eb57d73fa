// The variants of one command name. A line runs the first variant that accepts its parameters.
//
//     commands.GetGroup("bots.count").BindAction<int>({this, &Bots::SetCount},
//     std::make_shared<IntParameterParser>("c", "count"));
#pragma once

#include <memory>

#include "game/console/commands/parameter_parsers.h"
#include "platform/base/errors.h"
#include "platform/base/event.h"

namespace GameCore::GameConsole::Commands {

class ICommandVariance {
public:
    virtual ~ICommandVariance() = default;

    // True when the callback ran.
    virtual bool Execute(const ParameterMatches& matches) = 0;
    virtual std::string ToString() const = 0;
};

template <class T = void>
class CommandVariance final : public ICommandVariance {
public:
    CommandVariance(Engine::Callback<T> action, std::shared_ptr<IParameterParser<T>> argParser)
        : _action(std::move(action)), _argParser(std::move(argParser)) {
        if (!_action) throw Engine::ArgumentNullError({}, "action");
        if (!_argParser) throw Engine::ArgumentNullError({}, "argParser");
    }

    // A required parameter given no token still accepts the line, on which nothing runs.
    bool Execute(const ParameterMatches& matches) override {
        if (!_action || matches.size() > 1) return false;
        if (matches.empty()) {
            if (_argParser->IsOptional()) _action(_argParser->DefaultValue());
            return true;
        }
        T value = _argParser->DefaultValue();
        if (!_argParser->TryParse(matches.front(), value)) return false;
        _action(std::move(value));
        return true;
    }

    std::string ToString() const override { return _argParser->ToString(); }

private:
    Engine::Callback<T> _action;
    std::shared_ptr<IParameterParser<T>> _argParser;
};

template <>
class CommandVariance<void> final : public ICommandVariance {
public:
    explicit CommandVariance(Engine::Callback<> action);

    bool Execute(const ParameterMatches& matches) override;
    std::string ToString() const override { return {}; }

private:
    Engine::Callback<> _action;
};

class ICommandGroup {
public:
    virtual ~ICommandGroup() = default;

    // Disposing the handle removes the variant.
    Engine::Subscription BindAction(Engine::Callback<> action) {
        return BindVariance(std::make_shared<CommandVariance<>>(std::move(action)));
    }
    template <class T>
    Engine::Subscription BindAction(Engine::Callback<T> action, std::shared_ptr<IParameterParser<T>> argParser) {
        return BindVariance(std::make_shared<CommandVariance<T>>(std::move(action), std::move(argParser)));
    }

    virtual bool Execute(const ParameterMatches& matches) = 0;
    // A line for each variant.
    virtual std::string ToString() const = 0;

protected:
    virtual Engine::Subscription BindVariance(std::shared_ptr<ICommandVariance> variance) = 0;
};

// The side of a group that its handles use.
class ICommandGroupDestructor : public ICommandGroup {
public:
    // -1 when the variant is not in the group.
    virtual int IndexOf(const ICommandVariance& variance) const = 0;
    virtual void DisposeCommand(int commandIdx) = 0;
};

class CommandGroup final : public Engine::Tracked, public ICommandGroupDestructor {
public:
    bool Execute(const ParameterMatches& matches) override;
    std::string ToString() const override;
    int IndexOf(const ICommandVariance& variance) const override;
    void DisposeCommand(int commandIdx) override;

private:
    Engine::Subscription BindVariance(std::shared_ptr<ICommandVariance> variance) override;

    std::vector<std::shared_ptr<ICommandVariance>> _variances;
};

}
