/*
 * Keeps a binder's subscriptions in step with two conditions: being bound to a context and, unless
 * the binder opts out, being enabled. Bind and the enable callback meet in GoLive, Unbind and the
 * disable callback in GoDormant, and the shared live flag makes a repeated call of either do
 * nothing.
 */
#include "game/ui/binding/binders/view_binder_base.h"

namespace GameCore::UserInterfaceFramework::Binder {

void ViewBinderBase::Bind(BindContext* bindContext) {
    Unbind();
    _context = bindContext;
    if (!bindContext) return;
    if (!ActivateByState() || IsActiveAndEnabled()) GoLive();
    _isBound = true;
}

void ViewBinderBase::Unbind() {
    GoDormant();
    _context = {};
    _isBound = false;
}

void ViewBinderBase::OnComponentEnabled() {
    if (_isBound && _context) GoLive();
}

void ViewBinderBase::OnComponentDisabled() {
    if (ActivateByState()) GoDormant();
}

void ViewBinderBase::GoLive() {
    // Raised before OnBind, so that an enable callback arriving from inside it can't subscribe a
    // second time.
    if (std::exchange(_isLive, true)) return;
    const BindContext::ViewSide side(*_context);
    OnBind(*_context);
    // The first value may have switched this binder off, before its subscription was there to be dropped.
    if (!_isLive) _disposable.Clear();
}

void ViewBinderBase::GoDormant() {
    if (!std::exchange(_isLive, false)) return;
    _disposable.Clear();
    OnUnbind();
}

void ViewBinderBase::ThrowMissingControl(const std::type_info& type) const {
    throw Engine::InvalidOperationError(Engine::Format(
        "{0} on '{1}' needs a {2} beside it", Engine::TypeName(typeid(*this)), Name(), Engine::TypeName(type)));
}

}
