// The stands of one kind in the backdrop, with what a screen does to them: put an item on them, colour it, turn it.
#pragma once

#include "game/core/config/config.h"
#include "game/data/items/i_items_data_context.h"
#include "game/presentation/previews/preview_contracts.h"
#include "game/ui/screen.h"

namespace GameLayer::UserInterface::Panels {

class PreviewArea final : public Engine::Tracked {
public:
    using IPreviewHolder = GameCore::PreviewSystem::IPreviewHolder;
    using PreviewConfig = GameCore::Configuration::Config<GameCore::PreviewSystem::PreviewHolderConfiguration>;

    struct Services {
        PreviewConfig Config;
        GameCore::PreviewSystem::IPreviewManager& Previews;
        GameCore::DataContexts::Items::IItemsDataContext& Items;
        GameCore::DataContexts::Items::IColoredDataContext& Colors;
    };

    // Without `bottom`, a stand's platform is left as it is.
    PreviewArea(Services services, GameCore::PreviewSystem::PreviewSceneType scene,
                GameCore::PreviewSystem::PreviewType type,
                std::optional<GameCore::PreviewSystem::BottomHolderState> bottom = {})
        : _services(services), _scene(scene), _type(type), _bottom(bottom) {}

    // A missing category is logged, and the area then shows nothing.
    void UseCategory(const std::string& categoryKey);
    void BindDrag(BindContext& context, const char* deltaKey, const char* endKey);

    // For an unknown item the stands keep what they show.
    void Show(const std::string& productKey);
    // For a stand that has just got its view; those of other kinds are ignored. An empty key leaves the colours.
    void Dress(IPreviewHolder& holder, const std::string& productKey) const;

    static void AllowRotation(IPreviewHolder& holder);

private:
    void UseItemColor(IPreviewHolder& holder, const std::string& itemKey) const;
    void OnDeltaDrag(Engine::Vector2 delta);
    void OnEndDrag();

    Services _services;
    GameCore::PreviewSystem::PreviewSceneType _scene;
    GameCore::PreviewSystem::PreviewType _type;
    std::optional<GameCore::PreviewSystem::BottomHolderState> _bottom;
    std::shared_ptr<GameCore::DataContexts::Items::Interfaces::IItemCollector<>> _collector;
    std::vector<Engine::Ref<IPreviewHolder>> _holders;
};

}
