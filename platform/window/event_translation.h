#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "platform/input/input_event.h"

union SDL_Event;

namespace Engine {

// Turns the desktop's events, in points from the top-left corner, into the input layer's.
class EventTranslator {
public:
    void SetSizes(glm::ivec2 points, glm::ivec2 pixels);
    std::optional<InputEvent> Translate(const SDL_Event& event);

private:
    TouchEvent Touch(const SDL_Event& event, TouchPhase phase);

    glm::vec2 _pixels{1};
    glm::vec2 _pixelsPerPoint{1};
    std::vector<std::optional<int64_t>> _fingers;  // the system's ids, at the small numbers that the game sees
};

}
