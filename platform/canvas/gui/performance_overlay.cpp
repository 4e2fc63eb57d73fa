/*
 * Keeps the durations of recent frames and draws their rate through the debug interface, with
 * times and a graph if the preset asks for them. OnUpdate fills the history, and Draw, a handler
 * of Drawing since the component woke, reads it through Summary and DrawFrameGraph. Enabling the
 * component empties the history, so earlier frames do not count.
 */
#include "platform/canvas/gui/performance_overlay.h"

#include <numeric>

#include "platform/assets/registry.h"
#include "platform/base/clock.h"
#include "platform/base/format.h"
#include "platform/base/log.h"
#include "platform/canvas/gui/gui.h"

namespace Engine {
namespace {

constexpr size_t OverlayFrames = 120;
Ref<PerformanceOverlay> overlayInstance;

// A bar for each frame, full at 50 ms.
void DrawFrameGraph(const Rect& area, const std::deque<float>& frames) {
    // At 240 pixels each of the 120 frames gets 2; a shorter history leaves the right end empty.
    const float width = area.width / OverlayFrames;
    Gui::Box(area);
    float x = area.x;
    for (const float seconds : frames) {
        const float height = area.height * std::min(1.0f, seconds / 0.05f);
        const Color color = seconds < 0.02f    ? Color(0.4f, 0.85f, 0.5f)
                            : seconds < 0.035f ? Color(1, 0.75f, 0.3f)
                                               : Color(1, 0.35f, 0.35f);
        Gui::Box({x, area.Max().y - height, width, height}, {.Background = color});
        x += width;
    }
}

}

Ref<PerformanceOverlay> PerformanceOverlay::Instance() { return overlayInstance; }

void PerformanceOverlay::SetPreset(int index) {
    if (index < 0 || index >= std::ssize(_presets))
        return Log::Warning(Format("The performance overlay has presets 0 to {0}", std::ssize(_presets) - 1));
    _preset = index;
}

std::string PerformanceOverlay::Summary() const {
    const float total = std::accumulate(_frames.begin(), _frames.end(), 0.0f);
    // Stops an empty history, or one of zero durations, from dividing by zero.
    if (total <= 0) return {};
    const float mean = total / static_cast<float>(_frames.size());
    // Frames of 10, 10 and 40 ms have a mean of 20 ms and so give 50 FPS, not the 75 that
    // averaging their rates would.
    const std::string rate = Format("{0:F0} FPS", 1 / mean);
    return Current().Times
               ? Format("{0}   {1:F1} ms, worst {2:F1}", rate, mean * 1000, std::ranges::max(_frames) * 1000)
               : rate;
}

void PerformanceOverlay::OnAwake() {
    overlayInstance = this;
    Gui::Drawing().Add(this, &PerformanceOverlay::Draw);
}

void PerformanceOverlay::OnUpdate() {
    _frames.push_back(Time::UnscaledDelta());
    if (_frames.size() > OverlayFrames) _frames.pop_front();
}

PerformanceOverlay::Preset PerformanceOverlay::Current() const {
    // The index can miss the list even without SetPreset, for it is a stored field and starts at 0
    // when there are no presets.
    return _preset >= 0 && _preset < std::ssize(_presets) ? _presets[_preset] : Preset();
}

void PerformanceOverlay::Draw() const {
    if (!IsActiveAndEnabled()) return;
    const Rect line{8, 8, Current().Times || Current().Graph ? 240.0f : 80.0f, 24};
    Gui::Box(line);
    Gui::Label(line, Summary(), {.Align = {0.5f, 0.5f}});
    if (Current().Graph) DrawFrameGraph({line.x, line.Max().y, line.width, 50}, _frames);
}

REGISTER_TYPE(PerformanceOverlay)

}
