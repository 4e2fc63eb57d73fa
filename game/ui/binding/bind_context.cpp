/*
 * Manages the life of pooled bind contexts and the bookkeeping of their cells and binds.
 * SubContext rents a context and marks its parent; ReturnContext announces the end and gives it
 * back to the pool, whose Finalize empties it for the next user. In between, KeepAttached holds
 * the binds alive and NoteUse tracks the cells that only the view side has asked for.
 */
#include "game/ui/binding/bind_context.h"

#include "game/core/text/hash_utility.h"
#include "platform/base/loop.h"
#include "platform/base/text.h"

namespace GameCore::UserInterfaceFramework::DataBinding {
namespace {

const Engine::ResetHook contextPoolReset([] { BindContext::Pool().Clear(); }, Engine::ResetHook::Last);

}

// Keeps a view of the text, not a copy, so the key must not outlive it.
BindKey::BindKey(std::string_view text) : _id(BindContext::GetHashKey(text)), _text(text), _blank(!IsValidKey(text)) {}

bool IsValidKey(std::string_view key) { return !Engine::IsBlank(key); }

Utility::Pooling::ObjectPoolStrategy<BindContext>& BindContext::Pool() {
    static Utility::Pooling::ObjectPoolStrategy<BindContext> pool(&DataContextFactory, &Finalize);
    return pool;
}

std::uint32_t BindContext::GetHashKey(std::string_view key) {
    return Utility::Cryptography::HashUtility::GetHashKeyCached(key);
}

BindContextPtr BindContext::DataContextFactory() { return std::make_shared<BindContext>(); }

BindContextPtr BindContext::SubContext() {
    BindContextPtr context = Pool().Rent();
    context->_parent = this;
    return context;
}

bool BindContext::ReturnContext(const BindContextPtr& context) {
    // Finalize clears the parent, so returning the same context twice is refused as long as it has
    // not been rented again.
    if (!context || context->_parent != this) return false;
    // Must precede the return to the pool, which disposes the cells that listeners may still want
    // to read.
    context->_finalizeSubject.OnNext();
    Pool().Return(context);
    return true;
}

// The context is emptied before anything is told, because it is already back in the pool. The binds outlive the frame:
// one of them may be delivering the very click that closed the screen.
void BindContext::Finalize(BindContext& bindCtx) {
    const auto cells = bindCtx._binds.Values();
    const auto attached = std::exchange(bindCtx._attached, {});
    for (const auto& bind : attached) Engine::Loop::ReleaseAtFrameEnd(bind);
    for (auto& object : std::exchange(bindCtx._retained, {})) Engine::Loop::ReleaseAtFrameEnd(std::move(object));
    bindCtx._binds.Clear();
    bindCtx._unmatched.clear();
    bindCtx._parent = nullptr;

    for (const auto& cell : cells) cell->Dispose();
    for (const auto& bind : attached) bind->Dispose();
}

void BindContext::KeepAttached(std::shared_ptr<Utility::Objects::DisposableObject> bind) {
    // Binders come and go as their objects are shown and hidden, so the list is swept whenever it would grow.
    if (_attached.size() == _attached.capacity()) {
        // If four binds fill a capacity of four and one is disposed, three remain and the new one
        // fits without reallocation.
        std::erase_if(_attached, [](const auto& old) {
            if (old->IsDisposed()) Engine::Loop::ReleaseAtFrameEnd(old);
            return old->IsDisposed();
        });
    }
    _attached.push_back(std::move(bind));
}

void BindContext::RequireDistinct(const char* message, BindKey sourceId, BindKey targetId) {
    // Callers check this only when source and target types agree, because then one key would name
    // the same cell for both.
    if (sourceId.Id() != targetId.Id()) return;
    throw BindContextException(Engine::Format(message, sourceId.Id(), targetId.Id()));
}

void BindContext::NoteUse(const void* cell, bool isNew, BindKey key, std::string_view type) {
    // A use from outside the view settles the cell for good, whichever side came first. The view
    // side lists a cell only on creating it, since an existing one is either listed already or
    // matched.
    if (_viewSide == 0) {
        std::erase_if(_unmatched, [cell](const CellUse& use) { return use.Cell == cell; });
    } else if (isNew && !key.IsBlank()) {
        _unmatched.push_back({cell, key.Text().empty() ? std::to_string(key.Id()) : std::string(key.Text()), type});
    }
}

std::vector<std::string> BindContext::UnmatchedKeys() const {
    std::vector<std::string> keys;
    for (const CellUse& use : _unmatched) {
        // Strips the namespace but ignores colons inside template arguments:
        // "Binds::ReactiveValue<std::string>" becomes "ReactiveValue<std::string>". Without a
        // colon, npos + 1 wraps to 0 and the whole name stays.
        const std::size_t nameStart = use.Type.rfind(':', use.Type.find('<')) + 1;
        keys.push_back(use.Key + ": " + std::string(use.Type.substr(nameStart)));
    }
    return keys;
}

}
