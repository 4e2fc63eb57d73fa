// One step of a screen's animation: change infos for several of its elements, which the view plays together.
#pragma once

#include <memory>
#include <vector>

#include "platform/rx/property.h"

namespace GameLayer::UserInterface::Panels::Rewards {

class ITweenScheduleData {
public:
    virtual ~ITweenScheduleData() = default;
    virtual void Schedule() = 0;
};

template <class TChangeInfo>
class TweenScheduleData final : public ITweenScheduleData {
public:
    TweenScheduleData(TChangeInfo value, Rx::ReactiveCommand<TChangeInfo>& command)
        : _value(std::move(value)), _command(command) {}
    void Schedule() override { _command.Execute(_value); }

private:
    TChangeInfo _value;
    Rx::ReactiveCommand<TChangeInfo>& _command;
};

// The commands belong to the screen, and have to outlive the runner.
class TweenGroupRunner {
public:
    TweenGroupRunner(Rx::ReactiveCommand<bool>& runCommand, Engine::Callback<> onForceComplete)
        : _runCommand(runCommand), _onForceComplete(std::move(onForceComplete)) {}

    static std::shared_ptr<TweenGroupRunner> Create(Rx::ReactiveCommand<bool>& runCommand,
                                                    Engine::Callback<> onForceComplete) {
        return std::make_shared<TweenGroupRunner>(runCommand, std::move(onForceComplete));
    }

    // Nothing reaches the view before Run.
    template <class TChangeInfo>
    void ScheduleTween(TChangeInfo value, Rx::ReactiveCommand<TChangeInfo>& command) {
        _scheduleData.push_back(std::make_unique<TweenScheduleData<TChangeInfo>>(std::move(value), command));
    }

    // The view reports the end of an ordinary run only; a forced one calls the callback before it returns.
    void Run(bool isForce);
    void Clear() { _scheduleData.clear(); }

private:
    Rx::ReactiveCommand<bool>& _runCommand;
    Engine::Callback<> _onForceComplete;
    std::vector<std::unique_ptr<ITweenScheduleData>> _scheduleData;
};

}
