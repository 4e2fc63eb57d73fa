/*
 * Blends the poses of weighted sources in the layout phase and hands the result to the subclass's
 * Apply.
 */
#include "platform/scene/constraints.h"

#include "platform/base/errors.h"
#include "platform/base/loop.h"

namespace Engine {

int Constraint::AddSource(ConstraintSource source) {
    _sources.push_back(std::move(source));
    return SourceCount() - 1;
}

void Constraint::RemoveSource(int index) {
    if (index < 0 || index >= SourceCount()) throw IndexOutOfRangeError();
    _sources.erase(_sources.begin() + index);
}

void Constraint::OnEnable() {
    constexpr int BeforeWhatReadsPoses = -100;
    _hook = Loop::On(
        Phase::Layout, this, [this] { Evaluate(); }, BeforeWhatReadsPoses);
}

void Constraint::Evaluate() {
    if (!_active) return;
    Vector3 position;
    Quaternion rotation;
    float total = 0;
    for (const auto& [source, weight] : _sources) {
        if (!source || weight <= 0) continue;
        total += weight;
        // A running weighted mean: with weights 1 and 3, the first step takes the first source
        // whole (1/1), and the second moves 3/4 of the way to the other.
        position = Lerp(position, source->Position(), weight / total);
        rotation = Lerp(rotation, source->Rotation(), weight / total);
    }
    if (total > 0) Apply(position, rotation);
}

}
