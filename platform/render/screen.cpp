/*
 * Holds the display's size and refresh rate, and the chosen quality level, as state shared by the
 * whole program. The level is an index into a fixed table, and Current looks it up there at each
 * call. Reset hooks put both back to their starting values.
 */
#include "platform/render/screen.h"

#include <algorithm>
#include <array>

#include "platform/base/errors.h"
#include "platform/base/loop.h"
#include "platform/render/graphics.h"

namespace Engine::Screen {
namespace {

struct Display {
    glm::ivec2 Size{1280, 720};
    int RefreshRate = 60;
} display;

// With a device, the size and rate are kept, since they describe a window that is still there.
const ResetHook resetDisplay([] {
    if (!Graphics::HasDevice()) display = {};
});

}

int Width() { return display.Size.x; }
int Height() { return display.Size.y; }
glm::ivec2 Size() { return display.Size; }
int RefreshRate() { return display.RefreshRate; }
// Neither side falls below one pixel, so dividing by the size is possible: (0, 600) becomes (1,
// 600).
void SetSize(glm::ivec2 size) { display.Size = {std::max(size.x, 1), std::max(size.y, 1)}; }
void SetRefreshRate(int hertz) { display.RefreshRate = hertz; }

}

namespace Engine::Quality {
namespace {

constexpr int DefaultLevel = 3;
// Rows pair with Names by position. A sixth row without a sixth name would still compile and give
// an empty name.
constexpr std::array<Settings, 5> Levels{{
    {0.6f, 0, false, false, 0, 0},
    {0.8f, 1024, false, false, 0, 0},
    {1, 2048, false, true, 0, 0},
    {1, 2048, true, true, 4, 0},
    {1, 4096, true, true, 4, 4},
}};

int currentLevel = DefaultLevel;
const ResetHook resetLevel([] { currentLevel = DefaultLevel; });

}

std::span<const std::string> Names() {
    static const std::array<std::string, Levels.size()> names{"Minimal", "Low", "Medium", "High", "Beautiful"};
    return names;
}

int Level() { return currentLevel; }

void SetLevel(int index) {
    // Current indexes the table unchecked and relies on this test.
    if (index < 0 || index >= std::ssize(Levels)) throw ArgumentOutOfRangeError("No such quality level", "index");
    currentLevel = index;
}

const Settings& Current() { return Levels[static_cast<size_t>(currentLevel)]; }

}
