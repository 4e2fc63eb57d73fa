#pragma once

#include "platform/base/maths.h"

namespace Engine {

struct DrawList;

// Thin, depth-tested lines for developers. Each stays for its time in seconds, or else for this frame.
namespace DebugDraw {

void Line(Vector3 from, Vector3 to, Color color, float seconds = 0);
void Box(const Bounds& box, Color color, float seconds = 0);
// Three circles of 36 segments.
void Sphere(Vector3 center, float radius, Color color, float seconds = 0);

int LineCount();
void Submit(DrawList& list);

}

}
