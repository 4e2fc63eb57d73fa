/*
 * Collects coloured line segments from anywhere in the program and turns them into camera-facing
 * strips when a picture is drawn. Boxes and spheres are broken down into the same segments, so one
 * shared list holds everything. Submitting does not empty that list: segments leave it by their
 * end time, in the input phase, and can therefore appear in several pictures.
 */
#include "platform/render/debug_draw.h"

#include "platform/base/loop.h"
#include "platform/render/draw_list.h"
#include "platform/render/material.h"

namespace Engine::DebugDraw {
namespace {

constexpr float WidthPerDistance = 0.004f;

struct TimedLine {
    Vector3 From, To;
    Color Paint;
    float Until;
};

std::vector<TimedLine> lines;

const ResetHook forgetLines([] { lines.clear(); });
const Loop::System expireLines(Phase::Input, [] {
    // The comparison is strict: a line given 0 seconds at time 5 ends at 5, and goes at the first
    // input phase with a later time.
    std::erase_if(lines, [](const TimedLine& line) { return line.Until < Time::UnscaledNow(); });
});

}

void Line(Vector3 from, Vector3 to, Color color, float seconds) {
    lines.push_back({from, to, color, Time::UnscaledNow() + seconds});
}

void Box(const Bounds& box, Color color, float seconds) {
    // Each bit picks the low or high side of one axis: 5 is binary 101, so high x, low y, high z.
    auto corner = [&](int bits) { return box.Min() + box.Size() * Vector3(bits & 1, bits >> 1 & 1, bits >> 2); };
    for (int bits = 0; bits < 8; ++bits) {
        for (int axis : {1, 2, 4}) {
            // Drawing only from the corner where the axis bit is clear gives each of the 12 edges
            // once.
            if (!(bits & axis)) Line(corner(bits), corner(bits | axis), color, seconds);
        }
    }
}

void Sphere(Vector3 center, float radius, Color color, float seconds) {
    constexpr int Segments = 36;
    for (int axis = 0; axis < 3; ++axis) {
        const auto point = [&](int segment) {
            const float angle = 2 * Pi * static_cast<float>(segment) / Segments;
            Vector3 offset(0);
            offset[axis] = std::cos(angle);
            // The circle lies in the plane of this axis and the next, wrapping round: xy, yz, then
            // zx.
            offset[(axis + 1) % 3] = std::sin(angle);
            return center + offset * radius;
        };
        for (int segment = 0; segment < Segments; ++segment) Line(point(segment), point(segment + 1), color, seconds);
    }
}

int LineCount() { return static_cast<int>(lines.size()); }

void Submit(DrawList& list) {
    if (lines.empty()) return;
    list.BeginQuads(*Material::Plain("Particle"));
    for (const TimedLine& line : lines) {
        Vertex from;
        from.Paint = ToBytes(ToVector(line.Paint));
        Vertex to = from;
        from.Position = line.From;
        to.Position = line.To;
        // Width grows with distance from the eye, which keeps lines about equally thin in a
        // perspective picture: 10 units away gives 0.04.
        list.AddBeam(from, to, Distance(line.From, list.Eye.Position) * WidthPerDistance,
                     Distance(line.To, list.Eye.Position) * WidthPerDistance);
    }
}

}
