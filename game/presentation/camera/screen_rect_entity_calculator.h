// Frames a match entity for the HUD's markers: by its tracked bones, else by its view's bounds, else by its position.
#pragma once

#include <vector>

#include "game/presentation/camera/ui_rect_utils.h"

class GameEntity;

namespace Engine {
class Renderer;
}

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
    void LateTick() override;

private:
    bool TryGetCorners(const GameEntity& target, Engine::Vector2& min, Engine::Vector2& max) override;
    GameCore::Cameras::Utils::MinMax CornersOf(const GameCore::Entities::Views::IView& view);

    // A view's components are settled when it wakes, so its tracked zone, or that it has none, holds for as long as
    // the view lives, and so do the zone's bones. The markers frame the same few views every frame.
    struct KnownZone {
        const GameCore::Entities::Views::IView* View;
        Engine::Owner Life;
        Engine::Ref<GameCore::Entities::Views::Components::TransformTrackers::EntityTrackedZone> Zone;
        bool HasZone;
        // What draws the view: a marker framed by its bones shows their pose as much as the picture does.
        Engine::Ref<Engine::Renderer> Figure;
        std::vector<Engine::Ref<Engine::Transform>> Bones;
        // The frame in which the view was last framed.
        uint64_t Frame;
    };

    // Before the first view of a frame is framed: asks at once for the poses of the bones framed in the frame before,
    // so that the markers wait for their characters' memory side by side rather than one bone after the other.
    void AskForKnownBones() const;

    // Kept until the view goes; its zone is missing when HasZone is false.
    const KnownZone* ZoneOf(const GameCore::Entities::Views::IView& view);

    static inline Engine::Ref<ScreenRectEntityCalculator> _instance;
    std::vector<Engine::Vector3> _pointBuffer;
    std::vector<KnownZone> _zones;
    // The views of _zones, in the same order, looked through in a few lines.
    std::vector<const GameCore::Entities::Views::IView*> _zoneViews;
    bool _askedThisFrame = false;
    uint64_t _frame = 0;
};

}
