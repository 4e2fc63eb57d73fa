/*
 * Finds the screen corners of a match entity. TryGetCorners chooses between the entity's view and
 * its bare position; for a view, CornersOf takes the record that ZoneOf keeps and projects its
 * bones, or the view's bounds when there are none. LateTick closes the frame: the base forgets its
 * corners and the frame counter moves on, and by that counter AskForKnownBones picks the records
 * worth fetching early.
 */
#include "game/presentation/camera/screen_rect_entity_calculator.h"

#include "game/ecs/entities/views/i_view.h"
#include "game/ecs/entities/views/transform_trackers.h"
#include "game/ecs/model/game/game_entity.h"
#include "platform/base/prefetch.h"
#include "platform/render/renderer.h"

namespace GameLayer::GameCameras::Utils {

using GameCore::Entities::Views::IView;
using GameCore::Entities::Views::Components::TransformTrackers::EntityTrackedZone;

ScreenRectEntityCalculator::ScreenRectEntityCalculator(GameCore::Cameras::Interfaces::IGameCamera& gameCamera)
    : ScreenRectCalculatorBase(gameCamera) {
    _instance = this;
}

void ScreenRectEntityCalculator::Dispose() {
    // A newer calculator may already have registered itself, and its registration must survive the
    // disposal of this one.
    if (_instance.Get() == this) _instance = {};
}

void ScreenRectEntityCalculator::LateTick() {
    ScreenRectCalculatorBase::LateTick();
    _askedThisFrame = false;
    ++_frame;
}

void ScreenRectEntityCalculator::AskForKnownBones() const {
    // A record stamped 41 qualifies while _frame is 42; one stamped 40 was skipped for a whole
    // frame and is left alone.
    const auto framedLastFrame = [this](const KnownZone& known) { return known.Frame + 1 == _frame; };
    // This pass goes over all records before the next one calls Get() on any bone, so the requests
    // can overlap instead of being waited for in turn.
    for (const KnownZone& known : _zones) {
        if (!framedLastFrame(known)) continue;
        known.Life.Prefetch();
        known.Zone.Life().Prefetch();
        for (const auto& bone : known.Bones) bone.Life().Prefetch();
    }
    // A transform's freshness and its world pose lie on the two lines after its first.
    for (const KnownZone& known : _zones) {
        if (!framedLastFrame(known)) continue;
        for (const auto& bone : known.Bones) {
            const char* const transform = reinterpret_cast<const char*>(bone.Get());
            if (!transform) continue;
            Engine::PrefetchLine(transform + Engine::CacheLineBytes);
            Engine::PrefetchLine(transform + 2 * Engine::CacheLineBytes);
        }
    }
}

bool ScreenRectEntityCalculator::TryGetCorners(const GameEntity& target, Engine::Vector2& min, Engine::Vector2& max) {
    if (!_askedThisFrame) {
        _askedThisFrame = true;
        AskForKnownBones();
    }
    if (target.hasEntityView()) {
        std::tie(min, max) = CornersOf(*target.entityView().Value);
    } else if (target.hasPosition()) {
        // A span of one point, so both corners coincide and the rectangle has no size until a
        // minimum is applied.
        std::tie(min, max) = GetMinMax({&target.position().Value, 1}, 0, 1);
    } else {
        return false;
    }
    return true;
}

// The pointer holds only until the next call, which may insert or erase records and so move them.
const ScreenRectEntityCalculator::KnownZone* ScreenRectEntityCalculator::ZoneOf(const IView& view) {
    constexpr size_t MostKept = 64;
    // The index found in _zoneViews is used in _zones, so the two must match in order and length.
    // An unknown view gives the end of both.
    auto known = _zones.begin() + (std::ranges::find(_zoneViews, &view) - _zoneViews.begin());
    if (known != _zones.end()) known->Frame = _frame;
    // The address alone proves nothing, since a new view may lie where a dead one did; hence the
    // check of Life. A zone that has gone no longer agrees with HasZone, which also has the record
    // filled again.
    if (known != _zones.end() && known->Life.IsAlive() && static_cast<bool>(known->Zone) == known->HasZone)
        return &*known;
    if (known == _zones.end()) {
        // Trimming happens only when a view is added, and drops only dead ones: of 64 records with
        // 10 dead, 54 stay and the new one makes 55. If all are alive, the list grows past the
        // limit.
        if (_zones.size() >= MostKept) {
            std::erase_if(_zones, [](const KnownZone& zone) { return !zone.Life.IsAlive(); });
            _zoneViews.clear();
            for (const KnownZone& zone : _zones) _zoneViews.push_back(zone.View);
        }
        _zoneViews.push_back(&view);
        known = _zones.insert(_zones.end(), {&view, {}, {}, false, {}, {}, _frame});
    }
    // New and stale records are both filled from here on, so nothing of a former view at this
    // address remains.
    known->Life = Engine::Owner(dynamic_cast<const Engine::Tracked*>(&view));
    known->HasZone = view.TryGetComponent(known->Zone);
    known->Bones.clear();
    if (known->HasZone) known->Bones = known->Zone->AllBones();
    known->Figure = view.ViewTransform().GetComponent<Engine::Renderer>();
    return &*known;
}

GameCore::Cameras::Utils::MinMax ScreenRectEntityCalculator::CornersOf(const IView& view) {
    const KnownZone* const known = ZoneOf(view);
    if (Engine::Renderer* const figure = known->Figure.Get()) figure->NoteSeen();
    if (!known->HasZone || known->Bones.empty()) return GetMinMax(view.Bounds());
    _pointBuffer.clear();
    // As each bone's tracker answers, the origin once its transform is gone, but as the bones stand: a figure that
    // nobody sees may rest, and a marker is no reason to pose it.
    for (const auto& bone : known->Bones) {
        const Engine::Transform* const transform = bone.Get();
        _pointBuffer.push_back(transform ? transform->PositionAsItStands() : Engine::Vector3());
    }
    return GetMinMax(_pointBuffer, 0, static_cast<int>(_pointBuffer.size()));
}

}
