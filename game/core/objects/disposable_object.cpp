/*
 * Carries out clean-up once: both Dispose methods change their state before they run the derived
 * class's or the caller's code, so a nested or repeated call does nothing, even after a failure.
 */
#include "game/core/objects/disposable_object.h"

#include "platform/base/log.h"

namespace Utility::Objects {

void DisposableObject::Dispose() {
    if (!IsActive()) return;
    _stage = Stage::Disposing;
    try {
        OnDispose();
    } catch (...) {
        _stage = Stage::Disposed;
        throw;
    }
    _stage = Stage::Disposed;
}

void DisposableObject::CheckAndThrowDisposed() const {
    if (IsDisposed()) Engine::Log::Exception(DisposedError());
}

void DisposableObject::CheckAndThrowDisposedUnsafe() const {
    if (IsDisposed()) throw DisposedError();
}

Engine::ObjectDisposedError DisposableObject::DisposedError() const {
    // typeid of the object itself gives its most derived class, so the message names that one.
    return Engine::ObjectDisposedError("Cannot access a disposed object: " + Engine::FullTypeName(typeid(*this)));
}

DisposableAction::DisposableAction(std::function<void()> dispose) : DisposableAction([] {}, std::move(dispose)) {}

DisposableAction::DisposableAction(const std::function<void()>& construct, std::function<void()> dispose)
    : _dispose(std::move(dispose)) {
    if (!construct) throw Engine::ArgumentNullError({}, "construct");
    if (!_dispose) throw Engine::ArgumentNullError({}, "dispose");
    // Runs last, so that nothing is constructed when the action to undo it is empty.
    construct();
}

void DisposableAction::Dispose() {
    if (const auto dispose = std::exchange(_dispose, nullptr)) dispose();
}

}
