/*
 * Feeds hand-made SDL events to one translator and checks where they land. Each point is two
 * pixels here, and y is counted from the bottom.
 */
#include "platform/window/event_translation.h"

#include <SDL2/SDL_events.h>
#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(EventTranslation, PointsBecomePixelsFromTheBottomAndFingersGetSmallNumbers) {
    EventTranslator translator;
    translator.SetSizes({400, 300}, {800, 600});
    const auto touch = [&](uint32_t type, int64_t finger) {
        SDL_Event event{};
        event.tfinger.type = type;
        event.tfinger.fingerId = finger;
        event.tfinger.x = event.tfinger.y = 0.25f;
        return std::get<TouchEvent>(translator.Translate(event).value());
    };
    SDL_Event motion{};
    motion.motion.type = SDL_MOUSEMOTION;
    motion.motion.x = motion.motion.y = 10;
    motion.motion.yrel = 3;

    const auto moved = std::get<MouseMoveEvent>(translator.Translate(motion).value());
    // Ten points from the top are 20 pixels, so y is 600 - 20 = 580.
    EXPECT_EQ(moved.Position, glm::vec2(20, 580));
    EXPECT_EQ(moved.Delta, glm::vec2(0, -6));
    EXPECT_EQ(touch(SDL_FINGERDOWN, 900).Position, glm::vec2(200, 450));
    EXPECT_EQ(touch(SDL_FINGERDOWN, 901).Finger, 1);
    // The lift still reports number 0, then frees it for finger 902, while 901 keeps 1.
    EXPECT_EQ(touch(SDL_FINGERUP, 900).Finger, 0);
    EXPECT_EQ(touch(SDL_FINGERMOTION, 901).Finger, 1);
    EXPECT_EQ(touch(SDL_FINGERDOWN, 902).Finger, 0);
}

}
}
