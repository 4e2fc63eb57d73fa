// Shows the frame rate in a corner of the screen while it is enabled.
#pragma once

#include <deque>

#include "platform/base/stored.h"
#include "platform/scene/node.h"

namespace Engine {

class PerformanceOverlay final : public Component {
public:
    // What is shown beside the frame rate.
    struct Preset {
        STORED_FIELDS(Times, Graph)

        bool Times = false;  // the mean and the longest frame
        bool Graph = false;
    };

    STORED_FIELDS(_presets, _preset)

    // The one that woke last; missing when there is none.
    static Ref<PerformanceOverlay> Instance();

    // A number without a preset is logged and changes nothing.
    void SetPreset(int index);
    // Of the recent frames.
    std::string Summary() const;

private:
    void OnAwake() override;
    void OnEnable() override { _frames.clear(); }
    void OnUpdate() override;

    Preset Current() const;
    void Draw() const;

    std::vector<Preset> _presets;
    int _preset = 0;
    // In seconds, the oldest first.
    std::deque<float> _frames;
};

}
