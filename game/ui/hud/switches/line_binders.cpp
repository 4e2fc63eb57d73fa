// Binders that draw a connecting line with the line builder of their node. Points are screen pixels.
#include "game/ui/binding/binders/view_binder_base.h"
#include "game/ui/routes/lines/ui_line_builder.h"
#include "platform/assets/registry.h"

namespace GameLayer::UserInterface::Binder::TransitionLine {

using Engine::Vector2;
using GameCore::UiLineBuilderSystem::IUiLineBuilder;
using GameCore::UserInterfaceFramework::Binder::ViewBinderBase;
using GameCore::UserInterfaceFramework::DataBinding::BindContext;

// Both ends come from the context.
class LineBinderTwoWay final : public ViewBinderBase {
public:
    STORED_FIELDS(_lineActivationKey, _linePositionKey)

private:
    void OnBind(BindContext&) override {
        using Ends = std::pair<Vector2, Vector2>;
        Binds().Bind<Ends>(_linePositionKey, this,
                           [this](const Ends& ends) { Own<IUiLineBuilder>().Refresh(ends.first, ends.second); });
        Binds().Bind<bool>(_lineActivationKey, this, [this](bool state) { Own<IUiLineBuilder>().SetActive(state); });
    }

    std::string _lineActivationKey, _linePositionKey;
};
REGISTER_TYPE(LineBinderTwoWay)

// From an element of the view, as it stands when the target moves.
class LineTransitionBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_targetActivationKey, _targetPositionKey, _sourceTransform)

private:
    void OnBind(BindContext&) override {
        Binds().Bind<Vector2>(_targetPositionKey, this, [this](Vector2 target) {
            Own<IUiLineBuilder>().Refresh(Vector2(_sourceTransform->Position()), target);
        });
        Binds().Bind<bool>(_targetActivationKey, this, [this](bool state) { Own<IUiLineBuilder>().SetActive(state); });
    }

    std::string _targetActivationKey, _targetPositionKey;
    Engine::Ref<Engine::RectTransform> _sourceTransform;
};
REGISTER_TYPE(LineTransitionBinder)

}
