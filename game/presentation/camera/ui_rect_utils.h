// The rectangles that things of the world cover on the screen. Corners are screen fractions, (0, 0) at the bottom left.
#pragma once

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "game/presentation/camera/camera_interfaces.h"
#include "platform/di/life_cycle.h"

namespace GameCore::Cameras::Utils {

using MinMax = std::pair<Engine::Vector2, Engine::Vector2>;

class IUiRectUtils {
public:
    virtual ~IUiRectUtils() = default;

    // Of the points from `offset` up to, but not including, the index `count`.
    virtual MinMax GetMinMax(std::span<const Engine::Vector3> bounds, int offset, int count) const = 0;
    virtual Engine::Rect GetScreenRect(const Engine::Bounds& bounds, Engine::Vector2 screenSize) const = 0;
    virtual Engine::Rect GetScreenRect(const Engine::Bounds& bounds, Engine::Vector2 screenSize,
                                       Engine::Vector2 minRectSize) const = 0;
    // In pixels.
    virtual Engine::Vector2 GetScreenPoint(Engine::Vector3 worldPoint) const = 0;
    virtual MinMax GetMinMax(const Engine::Bounds& bounds) const = 0;
};

class UiRectUtils : public IUiRectUtils, public Di::IInitializable {
public:
    explicit UiRectUtils(Interfaces::IGameCamera& gameCamera) : _gameCamera(gameCamera) {}

    // After the game camera's.
    void Initialize() override;

    MinMax GetMinMax(std::span<const Engine::Vector3> bounds, int offset, int count) const override;
    Engine::Rect GetScreenRect(const Engine::Bounds& bounds, Engine::Vector2 screenSize) const override;
    Engine::Rect GetScreenRect(const Engine::Bounds& bounds, Engine::Vector2 screenSize,
                               Engine::Vector2 minRectSize) const override;
    Engine::Vector2 GetScreenPoint(Engine::Vector3 worldPoint) const override;
    MinMax GetMinMax(const Engine::Bounds& bounds) const override;

    static Engine::Rect ScreenRect(Engine::Vector2 screenSize, Engine::Vector2 min, Engine::Vector2 max);
    // Grows it about its centre.
    static void SetMinSize(Engine::Vector2 minRectSize, Engine::Rect& rect);

private:
    Engine::Camera& Camera() const { return _camera ? *_camera : _gameCamera.CameraComponent(); }
    // The camera's, kept while the camera neither moves nor changes its projection: the markers frame several entities
    // each frame through the same camera.
    const Engine::Matrix4& ViewProjection() const;

    Interfaces::IGameCamera& _gameCamera;
    Engine::Ref<Engine::Camera> _camera;
    mutable Engine::Ref<const Engine::Camera> _framedBy;
    mutable uint32_t _framedPose = 0;
    mutable Engine::Matrix4 _projection{}, _viewProjection{};
};

// Each answers false, with zeros, for a target that is missing or cannot be framed.
template <class T>
class IScreenRectCalculator {
public:
    virtual ~IScreenRectCalculator() = default;

    virtual bool TryGetMinMaxCorners(const T* target, Engine::Vector2& min, Engine::Vector2& max) = 0;
    virtual bool TryGetScreenRect(const T* target, Engine::Vector2 screenSize, Engine::Rect& rect) = 0;
    virtual bool TryGetScreenRect(const T* target, Engine::Vector2 screenSize, Engine::Vector2 minRectSize,
                                  Engine::Rect& result) = 0;
};

// Frames each target once a frame, however many ask.
template <class T>
class ScreenRectCalculatorBase : public UiRectUtils, public IScreenRectCalculator<T>, public Di::ILateTickable {
public:
    using UiRectUtils::UiRectUtils;

    bool TryGetMinMaxCorners(const T* target, Engine::Vector2& min, Engine::Vector2& max) override {
        const auto cached = std::ranges::find(_cacheMinMax, target, &Framed::Target);
        if (cached != _cacheMinMax.end()) {
            std::tie(min, max) = cached->Corners;
            return true;
        }
        if (!target || !TryGetCorners(*target, min, max)) {
            min = max = {};
            return false;
        }
        _cacheMinMax.push_back({target, {min, max}});
        return true;
    }

    bool TryGetScreenRect(const T* target, Engine::Vector2 screenSize, Engine::Rect& rect) override {
        Engine::Vector2 min, max;
        const bool framed = TryGetMinMaxCorners(target, min, max);
        rect = ScreenRect(screenSize, min, max);
        return framed;
    }

    bool TryGetScreenRect(const T* target, Engine::Vector2 screenSize, Engine::Vector2 minRectSize,
                          Engine::Rect& result) override {
        if (!TryGetScreenRect(target, screenSize, result)) return false;
        SetMinSize(minRectSize, result);
        return true;
    }

    void LateTick() override { _cacheMinMax.clear(); }

protected:
    virtual bool TryGetCorners(const T& target, Engine::Vector2& min, Engine::Vector2& max) = 0;

private:
    struct Framed {
        const T* Target;
        MinMax Corners;
    };

    // What was framed this frame: a few entities, emptied each frame without giving back its memory.
    std::vector<Framed> _cacheMinMax;
};

}
