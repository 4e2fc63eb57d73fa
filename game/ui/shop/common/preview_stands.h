// The menu backdrop's stands of one item category, as a screen works them: it puts an item on them, and the player
// turns it by dragging or by holding an arrow.
#pragma once

#include "game/core/config/config.h"
#include "game/presentation/previews/preview_contracts.h"
#include "game/ui/screen.h"

namespace GameCore::DataContexts::Items {
class IColoredDataContext;
}

namespace GameLayer::UserInterface::Panels {

namespace Previews = GameCore::PreviewSystem;
using PreviewConfig = GameCore::Configuration::Config<Previews::PreviewHolderConfiguration>;

// Calls the action when the holder can do what TAbility stands for.
template <class TAbility, class F>
void IfHolderIs(Previews::IPreviewHolder& holder, F action) {
    if (auto* able = dynamic_cast<TAbility*>(&holder)) std::invoke(action, *able);
}

void SwitchRotationControl(Previews::IPreviewHolder& holder, bool state);
// Weapons have no stand under them.
void SwitchBottomControl(Previews::IPreviewHolder& holder, Previews::BottomHolderState state);
// Paints the holder's view as the player has the item.
void UseItemColor(Previews::IPreviewHolder& holder,
                  const GameCore::DataContexts::Items::IColoredDataContext& coloredCtx, const std::string& categoryKey,
                  const std::string& itemKey);

class PreviewStands final : public Engine::Tracked {
public:
    PreviewStands(Previews::PreviewType type, Previews::IPreviewManager& previewManager, PreviewConfig config)
        : _type(type), _previewManager(previewManager), _config(config) {}

    void BindDrag(BindContext& context, const std::string& deltaKey, const std::string& endKey);
    // The drag area and the two arrows of a screen that shows one item.
    void BindTurning(BindContext& context);
    // Every frame, while such a screen is shown.
    void OnUpdate();

    void FillHolders();
    // Fills the holders first.
    void Show(const std::string& viewKey);
    bool IsEmpty() const { return _holders.empty(); }

    template <class TAbility, class F>
    void ForEach(F action) const {
        for (const auto& holder : _holders) {
            if (holder) IfHolderIs<TAbility>(*holder, action);
        }
    }

private:
    void OnDeltaDragChanged(Engine::Vector2 deltaV);
    void OnHoldArrow(bool& arrowState, bool holdState);
    void OnEndDrag();
    void RotateView(float delta);

    const Previews::PreviewType _type;
    Previews::IPreviewManager& _previewManager;
    PreviewConfig _config;
    std::vector<Engine::Ref<Previews::IPreviewHolder>> _holders;
    bool _leftRotationArrowState = false, _rightRotationArrowState = false;
};

}
