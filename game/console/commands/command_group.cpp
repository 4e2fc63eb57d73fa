#include "game/console/commands/command_group.h"

#include <algorithm>

#include "platform/base/text.h"

namespace GameCore::GameConsole::Commands {
namespace {

// Holds its variant and not the variant's place, which shifts as others are removed.
class CommandUtilizer final : public Engine::IDisposable {
public:
    CommandUtilizer(ICommandGroupDestructor& group, std::weak_ptr<ICommandVariance> variance)
        : _group(group), _variance(std::move(variance)) {}

    void Dispose() override {
        const auto variance = std::exchange(_variance, {}).lock();
        if (variance && _group) _group->DisposeCommand(_group->IndexOf(*variance));
    }

private:
    Engine::Ref<ICommandGroupDestructor> _group;
    std::weak_ptr<ICommandVariance> _variance;
};

}

CommandVariance<void>::CommandVariance(Engine::Callback<> action) : _action(std::move(action)) {
    if (!_action) throw Engine::ArgumentNullError({}, "action");
}

bool CommandVariance<void>::Execute(const ParameterMatches& matches) {
    if (!_action || !matches.empty()) return false;
    _action();
    return true;
}

bool CommandGroup::Execute(const ParameterMatches& matches) {
    // A command may bind or remove variants, its own included.
    const auto variances = _variances;
    return std::ranges::any_of(variances, [&](const auto& variance) { return variance->Execute(matches); });
}

std::string CommandGroup::ToString() const {
    std::vector<std::string> lines;
    for (const auto& variance : _variances) lines.push_back(variance->ToString());
    return Engine::Join(lines, "\n");
}

int CommandGroup::IndexOf(const ICommandVariance& variance) const {
    const auto found = std::ranges::find_if(_variances, [&](const auto& each) { return each.get() == &variance; });
    return found == _variances.end() ? -1 : static_cast<int>(found - _variances.begin());
}

void CommandGroup::DisposeCommand(int commandIdx) {
    if (commandIdx >= 0 && commandIdx < std::ssize(_variances)) _variances.erase(_variances.begin() + commandIdx);
}

Engine::Subscription CommandGroup::BindVariance(std::shared_ptr<ICommandVariance> variance) {
    _variances.push_back(variance);
    return Engine::Subscription(std::make_shared<CommandUtilizer>(*this, variance));
}

}
