#pragma once

#include <glm/vec2.hpp>
#include <span>
#include <string>

// The surface that the game is shown on, in pixels. It has a size even when nothing is drawn.
namespace Engine::Screen {

int Width();
int Height();
glm::ivec2 Size();
int RefreshRate();  // whole hertz

// The window keeps these two up to date; without one, a test may set them.
void SetSize(glm::ivec2 size);
void SetRefreshRate(int hertz);

}

// How much the picture may cost, in five levels from "Minimal" through "Low", "Medium" and "High" to "Beautiful".
namespace Engine::Quality {

struct Settings {
    float RenderScale;  // of the world; the overlay is always sharp
    int ShadowMapSize;  // zero: contact shadows only
    bool Smooth;        // the edges of shadows, and of things where there are no samples
    bool Halo;          // around what glows
    int Samples;
    int SoftwareSamples;  // where the processor does the drawing
};

std::span<const std::string> Names();
int Level();  // "High" at first
void SetLevel(int index);
const Settings& Current();

}
