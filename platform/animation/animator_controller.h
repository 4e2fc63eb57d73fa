// Which clips an animator plays when: layers of states, with transitions that parameters open.
// docs/areas/animation.md gives the form.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"

namespace Engine {

// The name of a parameter or state, hashed. A constant one is hashed by the compiler.
struct AnimatorKey {
    constexpr AnimatorKey(std::string_view name) {
        for (const char letter : name) hash = (hash ^ static_cast<uint8_t>(letter)) * 16777619u;
    }
    constexpr AnimatorKey(const char* name) : AnimatorKey(std::string_view(name)) {}
    AnimatorKey(const std::string& name) : AnimatorKey(std::string_view(name)) {}
    constexpr bool operator==(const AnimatorKey&) const = default;

    uint32_t hash = 2166136261u;
};

// Hears a state being entered and left. Each animator gets its own copy; subtypes use REGISTER_SUBTYPE.
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter() = 0;
    virtual void OnStateExit() = 0;
};

class AnimatorController : public Asset {
public:
    // Flags and triggers are 0 or 1. Elsewhere a parameter is named by its index, and -1 names none.
    struct Parameter {
        AnimatorKey key;
        float initial = 0;
        bool isTrigger = false;
    };

    // A clip, and the values of the blend parameters at which it plays alone.
    struct Motion {
        Ref<AnimationClip> clip;
        Vector2 at;
    };

    // The way from one motion's point to another's, and its square length.
    struct Span {
        Vector2 way;
        float square = 0;
    };

    struct State {
        AnimatorKey key;
        std::vector<Motion> motions;
        std::vector<Span> spans;  // from each motion to each, the first motion's row first
        std::array<int, 2> blendBy{-1, -1};
        float speed = 1;
        int speedBy = -1;
        std::vector<std::shared_ptr<StateBehaviour>> behaviours;
    };

    struct Condition {
        int parameter = 0;
        bool above = true;
        float threshold = 0.5f;
    };

    struct Transition {
        std::vector<int> from;  // empty: from any state
        int to = 0;
        std::vector<Condition> when;
        float after = 0;  // the phase that the state must have reached
        float fade = 0.15f;
    };

    // It starts in its first state.
    struct Layer {
        float weight = 1;
        bool additive = false;
        std::vector<State> states;
        std::vector<Transition> transitions;
    };

    const std::vector<Parameter>& Parameters() const { return _parameterList; }
    const std::vector<Layer>& Layers() const { return _layerList; }
    int FindParameter(AnimatorKey key) const;

    STORED_FIELDS(_parameters, _layers)
    void OnLoaded() override;

private:
    Data _parameters;
    Data _layers;

    std::vector<Parameter> _parameterList;
    std::vector<Layer> _layerList;
};

}
