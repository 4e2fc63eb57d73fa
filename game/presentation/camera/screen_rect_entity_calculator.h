// Frames a match entity for the HUD's markers: by its tracked bones, else by its view's bounds, else by its position.
#pragma once

#include <vector>

#include "game/presentation/camera/ui_rect_utils.h"

class GameEntity;

namespace GameCore::Entities::Views {
class IView;
}

namespace GameCore::Entities::Views::Components::TransformTrackers {
class EntityTrackedZone;
}

namespace GameLayer::GameCameras::Utils {

class ScreenRectEntityCalculator final : public Engine::Tracked,
                                         public GameCore::Cameras::Utils::ScreenRectCalculatorBase<GameEntity>,
                                         public Di::IDisposable {
public:
    explicit ScreenRectEntityCalculator(GameCore::Cameras::Interfaces::IGameCamera& gameCamera);

    // Missing outside a match.
    static const Engine::Ref<ScreenRectEntityCalculator>& Instance() { return _instance; }

    void Dispose() override;

private:
    bool TryGetCorners(const GameEntity& target, Engine::Vector2& min, Engine::Vector2& max) override;
    GameCore::Cameras::Utils::MinMax CornersOf(const GameCore::Entities::Views::IView& view);

    // A view's components are settled when it wakes, so its tracked zone, or that it has none, holds for as long as
    // the view lives. The markers frame the same few views every frame.
    struct KnownZone {
        const GameCore::Entities::Views::IView* View;
        Engine::Owner Life;
        Engine::Ref<GameCore::Entities::Views::Components::TransformTrackers::EntityTrackedZone> Zone;
        bool HasZone;
    };

    const GameCore::Entities::Views::Components::TransformTrackers::EntityTrackedZone* ZoneOf(
        const GameCore::Entities::Views::IView& view);

    static inline Engine::Ref<ScreenRectEntityCalculator> _instance;
    std::vector<Engine::Vector3> _pointBuffer;
    std::vector<KnownZone> _zones;
};

}
