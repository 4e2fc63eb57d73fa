#include "game/ui/routes/presenters/presenter_base.h"

#include "game/ui/routes/presenters/ui_manager.h"
#include "game/ui/routes/views/view_base.h"

namespace GameCore::UserInterfaceFramework::Presenter {

PresenterBase::PresenterBase() : _bindContext(DataBinding::BindContext::Pool().Rent()) {}

DataBinding::BindContext& PresenterBase::Context() const { return *_bindContext; }

// Any hook may close the route, which takes the view away; so the view is tested after each.
void PresenterBase::RouteInitialize() {
    OnInit();
    if (_view) _view->SetContext(_bindContext.get());
}

void PresenterBase::RouteShow(Engine::Callback<> onShowed) {
    CheckAndThrowDisposed();
    OnShow({this, [this, onShowed] {
                if (_view) _view->GetNode().SetActive(true);
                if (_view) _view->Show(onShowed);
            }});
}

void PresenterBase::RouteHide(Engine::Callback<> onHidden) {
    CheckAndThrowDisposed();
    OnHide({this, [this, onHidden] {
                if (_view) _view->Hide(onHidden);
            }});
}

void PresenterBase::RouteHidden() {
    // A listener of the route's state may already have shown it again.
    if (_view && !(_route && _route->IsShow())) _view->GetNode().SetActive(false);
    OnHidden();
}

void PresenterBase::OnDispose() {
    OnClose();
    if (const auto view = std::exchange(_view, {})) {
        view->DropContext();
        if (_uiManager) _uiManager->ReturnView(*view);
    }
    // The pooled context may serve another screen at once; what a late hook still binds goes to one that nobody sees.
    DataBinding::BindContext::Pool().Return(std::exchange(_bindContext, std::make_shared<DataBinding::BindContext>()));
}

void BindModelExtensions::ThrowUnimplementedContract(const std::type_info& contract, const PresenterBase* presenter) {
    throw Engine::InvalidOperationError(Engine::Format("Can't use unimplemented contract <{0}> in presenter {1}",
                                                       Engine::TypeName(contract),
                                                       presenter ? Engine::FullTypeName(typeid(*presenter)) : ""));
}

}
