// A view binder connects one control of its node to the cells of a bind context, under keys that content gives it.
// Its subscriptions exist only while it is bound and, as a rule, active and enabled.
#pragma once

#include "game/ui/binding/bind_context.h"
#include "platform/base/stored.h"
#include "platform/scene/node.h"

namespace GameCore::UserInterfaceFramework::Binder {

using DataBinding::BindContext;

class ViewBinderBase : public Engine::Component {
public:
    // For the view element that owns the binder. Null only unbinds.
    void Bind(BindContext* bindContext);
    void Unbind();

    BindContext* Context() const { return _context.Get(); }
    bool IsBound() const { return _isBound; }
    // Whether the subscriptions follow the component's state.
    virtual bool ActivateByState() const { return true; }

protected:
    // Overriders call these first.
    virtual void OnComponentEnabled();
    virtual void OnComponentDisabled();

    // Both run many times in a binder's life. What OnBind puts into `_disposable` is dropped just before OnUnbind.
    virtual void OnBind(BindContext& bindContext) = 0;
    virtual void OnUnbind() {}

    // Binds that skip blank keys and end with this bind.
    DataBinding::CollectingBinds Binds() { return _context->Into(_disposable); }

    // The control of the own node. It is looked up at each use: a binder may be bound before it has woken.
    template <class T>
    T& Own() const {
        const Engine::Ref<T> control = GetComponent<T>();
        if (!control) ThrowMissingControl(typeid(T));
        return *control;
    }

    Rx::CompositeDisposable _disposable;

private:
    void OnEnable() final { OnComponentEnabled(); }
    void OnDisable() final { OnComponentDisabled(); }

    void GoLive();
    void GoDormant();
    [[noreturn]] void ThrowMissingControl(const std::type_info& type) const;

    Engine::Ref<BindContext> _context;
    bool _isBound = false;
    bool _isLive = false;
};

// A binder of one bool value. It may switch its own node off from inside the first delivery.
class BoolBinderBase : public ViewBinderBase {
public:
    STORED_FIELDS(_boolKey, _invert)

protected:
    virtual void OnStateChanged(bool state) = 0;

private:
    void OnBind(BindContext&) final { Binds().Bind<bool>(_boolKey, this, &BoolBinderBase::StateChanged); }
    void StateChanged(bool state) { OnStateChanged(state != _invert); }

    std::string _boolKey;
    bool _invert = false;
};

}
