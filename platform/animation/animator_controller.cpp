/*
 * Turns the parameters and layers that content wrote into the lists of the controller, with names
 * resolved to indices. The order carries it: OnLoaded reads the parameters before the layers, and
 * a layer's states before its transitions, since each later step looks names up in what the
 * earlier ones have filled. Every lookup that finds nothing fails on the piece of data that held
 * the name.
 */
#include "platform/animation/animator_controller.h"

#include <sstream>

#include "platform/assets/registry.h"

namespace Engine {
namespace {

using Controller = AnimatorController;

// The records as content writes them. Names stay Data, so that an unknown one is reported at its line.
struct WrittenMotion {
    Ref<AnimationClip> clip;
    Vector2 at;
    STORED_FIELDS(clip, at)
};

struct WrittenState {
    Ref<AnimationClip> clip;
    std::vector<WrittenMotion> clips;
    Data blend, speedBy;
    float speed = 1;
    std::vector<std::shared_ptr<StateBehaviour>> behaviours;
    STORED_FIELDS(clip, clips, blend, speedBy, speed, behaviours)
};

struct WrittenTransition {
    Data from, to, when;
    float after = 0;
    // Taken from Transition, so that the default fade is set in one place.
    float fade = Controller::Transition().fade;
    STORED_FIELDS(from, to, when, after, fade)
};

struct WrittenLayer {
    float weight = 1;
    bool additive = false;
    Data states, transitions;
    STORED_FIELDS(weight, additive, states, transitions)
};

// A lone value is seen as a span of one over the caller's own Data, so the result must not outlive
// it.
std::span<const Data> OneOrMany(const Data& data) { return data.IsScalar() ? std::span(&data, 1) : data.Items(); }

// Relies on Fail not returning: -1 would otherwise pass for "no parameter".
int ParameterNamed(const Controller& controller, const Data& name) {
    const int index = controller.FindParameter(name.Text());
    if (index < 0) name.Fail("there is no parameter " + name.Text());
    return index;
}

int StateNamed(const Controller::Layer& layer, const Data& name) {
    const auto found = std::ranges::find(layer.states, AnimatorKey(name.Text()), &Controller::State::key);
    if (found == layer.states.end()) name.Fail("there is no state " + name.Text());
    return static_cast<int>(found - layer.states.begin());
}

Controller::Parameter ReadParameter(const Data& data) {
    const std::string& text = data.Text();
    const bool isFlag = text == "true" || text == "false";
    // "trigger" and "false" start at 0, "true" at 1, and other text is read as a number.
    return {data.Key(), text == "trigger" ? 0 : isFlag ? float(text == "true") : data.Float(), text == "trigger"};
}

Controller::State ReadState(const Controller& controller, const Data& data) {
    const auto written = Read<WrittenState>(data);
    Controller::State state{.key = data.Key(), .speed = written.speed, .behaviours = written.behaviours};
    // A single clip sits at the origin, ahead of those in clips if both are written.
    if (written.clip) state.motions.push_back({written.clip, {}});
    for (const WrittenMotion& motion : written.clips) {
        if (!motion.clip) data.Fail("every entry of clips needs a clip");
        state.motions.push_back({motion.clip, motion.at});
    }
    if (!written.speedBy.IsNull()) state.speedBy = ParameterNamed(controller, written.speedBy);

    const std::span<const Data> blend = OneOrMany(written.blend);
    if (blend.size() > 2) data.Fail("a state blends by one or two parameters");
    for (size_t axis = 0; axis < blend.size(); ++axis) state.blendBy[axis] = ParameterNamed(controller, blend[axis]);
    for (Controller::Motion& motion : state.motions) {
        // Without a second blend parameter y must not count as distance: (2, 5) becomes (2, 0).
        // This has to precede the spans, which are worked out from these points.
        if (blend.size() < 2) motion.at.y = 0;
    }
    for (const Controller::Motion& motion : state.motions) {
        for (const Controller::Motion& other : state.motions) {
            const Vector2 way = other.at - motion.at;
            // With n motions, the way from i to j lands at i * n + j: of three, second to third is
            // 1 * 3 + 2 = 5. The square is 0 from a motion to itself, and between two at the same
            // point.
            state.spans.push_back({way, SqrLength(way)});
        }
    }
    return state;
}

// "Flag", "not Flag", "Number > 1" or "Number < 1".
Controller::Condition ReadCondition(const Controller& controller, const Data& data) {
    std::istringstream text(data.Text());
    std::vector<std::string> words;
    for (std::string word; text >> word;) words.push_back(word);
    const auto parameter = [&](size_t word) { return ParameterNamed(controller, data.WithText(words[word])); };

    // Flags keep the default threshold of 0.5, between their 0 and 1. Words are split at blanks
    // only, so "Speed>2" is looked up as one name, while "Speed > 2" gives above with threshold 2.
    if (words.size() == 1) return {parameter(0), true};
    if (words.size() == 2 && words[0] == "not") return {parameter(1), false};
    if (words.size() != 3 || (words[1] != ">" && words[1] != "<")) data.Fail("this is not a condition: " + data.Text());
    return {parameter(0), words[1] == ">", data.WithText(words[2]).Float()};
}

Controller::Transition ReadTransition(const Controller& controller, const Controller::Layer& layer, const Data& data) {
    const auto written = Read<WrittenTransition>(data);
    Controller::Transition transition{
        .to = StateNamed(layer, data.Get("to")), .after = written.after, .fade = written.fade};
    for (const Data& name : OneOrMany(written.from)) transition.from.push_back(StateNamed(layer, name));
    for (const Data& condition : OneOrMany(written.when))
        transition.when.push_back(ReadCondition(controller, condition));
    return transition;
}

Controller::Layer ReadAnimatorLayer(const Controller& controller, const Data& data) {
    const auto written = Read<WrittenLayer>(data);
    Controller::Layer layer{written.weight, written.additive};
    for (const Data& state : written.states.Members()) layer.states.push_back(ReadState(controller, state));
    if (layer.states.empty()) data.Fail("a layer needs a state");
    for (const Data& transition : written.transitions.Items()) {
        // All states are in place by now, so a transition may name one written further down.
        layer.transitions.push_back(ReadTransition(controller, layer, transition));
    }
    return layer;
}

}

REGISTER_TYPE(AnimatorController)

int AnimatorController::FindParameter(AnimatorKey key) const {
    // Compares hashes, and the first match wins.
    const auto found = std::ranges::find(_parameterList, key, &Parameter::key);
    return found == _parameterList.end() ? -1 : static_cast<int>(found - _parameterList.begin());
}

void AnimatorController::OnLoaded() {
    // Loading again replaces both lists, which invalidates pointers to their layers and states.
    _parameterList.clear();
    _layerList.clear();
    for (const Data& parameter : _parameters.Members()) _parameterList.push_back(ReadParameter(parameter));
    for (const Data& layer : _layers.Items()) _layerList.push_back(ReadAnimatorLayer(*this, layer));
}

}
