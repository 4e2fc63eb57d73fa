#include "game/presentation/camera/screen_rect_entity_calculator.h"

#include "game/ecs/entities/views/i_view.h"
#include "game/ecs/entities/views/transform_trackers.h"
#include "game/ecs/model/game/game_entity.h"

namespace GameLayer::GameCameras::Utils {

using GameCore::Entities::Views::IView;
using GameCore::Entities::Views::Components::TransformTrackers::EntityTrackedZone;

ScreenRectEntityCalculator::ScreenRectEntityCalculator(GameCore::Cameras::Interfaces::IGameCamera& gameCamera)
    : ScreenRectCalculatorBase(gameCamera) {
    _instance = this;
}

void ScreenRectEntityCalculator::Dispose() {
    if (_instance.Get() == this) _instance = {};
}

bool ScreenRectEntityCalculator::TryGetCorners(const GameEntity& target, Engine::Vector2& min, Engine::Vector2& max) {
    if (target.hasEntityView()) {
        std::tie(min, max) = CornersOf(*target.entityView().Value);
    } else if (target.hasPosition()) {
        std::tie(min, max) = GetMinMax({&target.position().Value, 1}, 0, 1);
    } else {
        return false;
    }
    return true;
}

const EntityTrackedZone* ScreenRectEntityCalculator::ZoneOf(const IView& view) {
    constexpr size_t MostKept = 64;
    auto known = std::ranges::find(_zones, &view, &KnownZone::View);
    if (known != _zones.end() && known->Life.IsAlive() && static_cast<bool>(known->Zone) == known->HasZone)
        return known->Zone.Get();
    if (known == _zones.end()) {
        if (_zones.size() >= MostKept)
            std::erase_if(_zones, [](const KnownZone& zone) { return !zone.Life.IsAlive(); });
        known = _zones.insert(_zones.end(), {&view, {}, {}, false});
    }
    known->Life = Engine::Owner(dynamic_cast<const Engine::Tracked*>(&view));
    known->HasZone = view.TryGetComponent(known->Zone);
    return known->Zone.Get();
}

GameCore::Cameras::Utils::MinMax ScreenRectEntityCalculator::CornersOf(const IView& view) {
    const EntityTrackedZone* const zone = ZoneOf(view);
    if (!zone || zone->AllTrackers().empty()) return GetMinMax(view.Bounds());
    _pointBuffer.clear();
    for (const auto& tracker : zone->AllTrackers()) _pointBuffer.push_back(tracker->Position());
    return GetMinMax(_pointBuffer, 0, static_cast<int>(_pointBuffer.size()));
}

}
