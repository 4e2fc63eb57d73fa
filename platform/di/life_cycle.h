// The contracts through which a container drives its services. Implementing one is not enough: the service has to be
// bound to it.
#pragma once

#include "platform/base/event.h"

namespace Di {

class Container;

class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

class ILateTickable {
public:
    virtual ~ILateTickable() = default;
    virtual void LateTick() = 0;
};

class IFixedTickable {
public:
    virtual ~IFixedTickable() = default;
    virtual void FixedTick() = 0;
};

using Engine::IDisposable;

class ILateDisposable {
public:
    virtual ~ILateDisposable() = default;
    virtual void LateDispose() = 0;
};

// For what cannot take its dependencies in a constructor: components, and base classes that spare their subclasses the
// arguments. Needs no binding; a container calls it on whatever it constructs and on the components it is shown.
class IInjectable {
public:
    virtual ~IInjectable() = default;
    virtual void Inject(Container& container) = 0;
};

}  // namespace Di
