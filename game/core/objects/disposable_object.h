// Objects with an explicit, once-only end of life. Nothing is disposed implicitly: a destructor does not call Dispose.
#pragma once

#include <functional>
#include <string>

#include "platform/base/errors.h"
#include "platform/base/tracked.h"
#include "platform/di/life_cycle.h"

namespace Utility::Objects {

class IDisposableStatus {
public:
    virtual ~IDisposableStatus() = default;

    virtual bool IsDisposed() const = 0;
    virtual bool IsDisposing() const = 0;
    // Neither of the two.
    virtual bool IsActive() const = 0;
};

// An interface that extends any of these three derives from it virtually, so that DisposableObject implements it.
class IDisposableObject : public virtual Di::IDisposable, public virtual IDisposableStatus {};

// Disposing does not end the object's callbacks; its destruction does.
class DisposableObject : public Engine::Tracked, public virtual IDisposableObject {
public:
    // A failure of OnDispose passes on, and the object counts as disposed all the same.
    void Dispose() final;

    bool IsDisposed() const final { return _stage == Stage::Disposed; }
    bool IsDisposing() const final { return _stage == Stage::Disposing; }
    bool IsActive() const final { return _stage == Stage::Active; }

protected:
    virtual void OnDispose() {}

    // Use after disposal: the first only logs it, the other two throw.
    void CheckAndThrowDisposed() const;
    void CheckAndThrowDisposedUnsafe() const;
    void DebugCheckAndThrowDisposed() const { CheckAndThrowDisposedUnsafe(); }

private:
    enum class Stage : uint8_t { Active, Disposing, Disposed };

    Engine::ObjectDisposedError DisposedError() const;

    Stage _stage = Stage::Active;
};

// Runs one clean-up action, once.
class DisposableAction final : public Di::IDisposable {
public:
    explicit DisposableAction(std::function<void()> dispose);
    // Runs `construct` at once.
    DisposableAction(const std::function<void()>& construct, std::function<void()> dispose);

    void Dispose() override;

private:
    std::function<void()> _dispose;
};

namespace Exceptions {

// A second object of a class that may exist only once. Without a message, it names the class T.
template <class T = void>
class NotSingleInstanceException : public Engine::Error {
public:
    explicit NotSingleInstanceException(std::string message) : Error(std::move(message)) {}
    NotSingleInstanceException()
        : Error("Instance of " + Engine::FullTypeName(typeid(T)) + " should be created once") {}

    const char* Kind() const override { return "NotSingleInstanceException"; }
};

}

}
