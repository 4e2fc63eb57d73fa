#pragma once

#include <vector>

#include "platform/base/event.h"
#include "platform/scene/node.h"

namespace Engine {

struct ConstraintSource {
    Ref<Transform> source;
    float weight = 1;

    STORED_FIELDS(source, weight)
};

// Poses its node from a weighted list of other transforms, once all late updates have run. With no source that
// exists and has weight, it changes nothing.
class Constraint : public Component {
public:
    // Returns the source's index.
    int AddSource(ConstraintSource source);
    void RemoveSource(int index);
    int SourceCount() const { return static_cast<int>(_sources.size()); }
    const std::vector<ConstraintSource>& Sources() const { return _sources; }

    bool ConstraintActive() const { return _active; }
    void SetConstraintActive(bool active) { _active = active; }

    STORED_FIELDS(_sources, _active)

private:
    virtual void Apply(Vector3 position, Quaternion rotation) = 0;

    void OnEnable() override;
    void OnDisable() override { _hook.Dispose(); }
    void Evaluate();

    std::vector<ConstraintSource> _sources;
    bool _active = false;
    Subscription _hook;
};

// Follows the sources as a child would, without becoming one.
class ParentConstraint : public Constraint {
    void Apply(Vector3 position, Quaternion rotation) override {
        GetTransform().SetPositionAndRotation(position, rotation);
    }
};

// Turns its forward axis to the sources.
class LookAtConstraint : public Constraint {
    void Apply(Vector3 position, Quaternion) override { GetTransform().LookAt(position); }
};

}
