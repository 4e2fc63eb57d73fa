#include "game/presentation/camera/screen_rect_entity_calculator.h"

#include "game/ecs/entities/views/i_view.h"
#include "game/ecs/entities/views/transform_trackers.h"
#include "game/ecs/model/game/game_entity.h"

namespace GameLayer::GameCameras::Utils {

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

GameCore::Cameras::Utils::MinMax ScreenRectEntityCalculator::CornersOf(const GameCore::Entities::Views::IView& view) {
    Engine::Ref<GameCore::Entities::Views::Components::TransformTrackers::EntityTrackedZone> zone;
    if (!view.TryGetComponent(zone) || zone->AllTrackers().empty()) return GetMinMax(view.Bounds());
    _pointBuffer.clear();
    for (const auto& tracker : zone->AllTrackers()) _pointBuffer.push_back(tracker->Position());
    return GetMinMax(_pointBuffer, 0, static_cast<int>(_pointBuffer.size()));
}

}
