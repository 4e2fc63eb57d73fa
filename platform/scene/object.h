#pragma once

#include <string>

#include "platform/base/stored.h"
#include "platform/base/tracked.h"

namespace Engine {

// Anything the engine owns: a node, a component, an asset. Others hold a Ref to it.
class Object : public Tracked {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique in this run, and never 0.
    int InstanceId() const { return _instanceId; }
    virtual const std::string& Name() const = 0;

    // Runs after the stored fields were loaded or cloned, before any other hook; in templates too.
    virtual void OnLoaded() {}

    template <class Fields>
    void VisitFields(Fields&) {}

private:
    friend void DestroyNow(const Ref<Object>& object);

    // Runs the last hooks, ends the object's life and hands its memory to the frame's end.
    virtual void TearDown() = 0;

    int _instanceId;
};

// Destroys the object near the end of the frame; a node takes its children with it. A missing object is ignored.
void Destroy(const Ref<Object>& object);

// Its Refs turn false at once, yet its memory lasts the frame, so an object may do this to itself.
void DestroyNow(const Ref<Object>& object);

}
