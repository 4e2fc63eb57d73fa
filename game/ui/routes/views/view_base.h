// The visible side of a presenter, at the root of a view template. A view knows nothing of its presenter: it binds its
// binders to a context, plays a show or hide animation, and goes back to the hidden pose when it is pooled.
#pragma once

#include "platform/base/event.h"
#include "platform/scene/node.h"

namespace Engine {
class RectTransform;
}

namespace GameCore::UserInterfaceFramework {

namespace DataBinding {
class BindContext;
}

namespace Views {

class ViewBase : public Engine::Component {
public:
    Engine::RectTransform& RectTransform() const;

    // False, and nothing changes, for null. The previous context is not dropped first.
    virtual bool SetContext(DataBinding::BindContext* bindContext) = 0;
    virtual void DropContext() = 0;
    // The callback runs when the animation has ended: inside the call when there is none.
    virtual void Show(Engine::Callback<> callback) = 0;
    virtual void Hide(Engine::Callback<> callback) = 0;
    virtual void SetDefault() = 0;

    void ResetView() {
        DropContext();
        SetDefault();
    }
};

class ViewAnimationBase : public Engine::Component {
public:
    virtual void HideAnimation(Engine::Callback<> hiddenCallback) = 0;
    virtual void ShowAnimation(Engine::Callback<> showedCallback) = 0;
    virtual void ResetAnimation(bool hidden) = 0;
};

}
}
