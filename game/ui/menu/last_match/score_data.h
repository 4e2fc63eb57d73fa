// A player's figures as a value, and one cell of a table of scores as a list item.
#pragma once

#include <map>

#include "game/core/common/game_results.h"
#include "game/ui/screen.h"

namespace GameLayer::UserInterface::Panels::LastGameResult {

struct PlayerStatisticsInfo {
    std::string Name;
    int TeamIdx = 0;
    std::map<::Common::GameStatisticKey, float> KeyToValue;
    Engine::Color Color{};
};

class SimpleScoreDataContext final : public IDataContext {
public:
    // An empty cell.
    SimpleScoreDataContext() = default;
    SimpleScoreDataContext(std::string value, bool isHeader)
        : _value(std::move(value)), _isValueActive(true), _currentColor(isHeader ? _lightAlpha : _hardAlpha) {}

    void Bind(BindContext& context) override;

private:
    static constexpr Engine::Color _lightAlpha{0.0521f, 0.1665f, 0.2169f, 0.4f};
    static constexpr Engine::Color _hardAlpha{0.0566f, 0.188f, 0.2452f, 0.3f};

    Rx::ReactiveProperty<std::string> _value;
    Rx::ReactiveProperty<bool> _isValueActive;
    Rx::ReactiveProperty<Engine::Color> _currentColor{_hardAlpha};
};

}
