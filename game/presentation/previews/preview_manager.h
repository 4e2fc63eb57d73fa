// Rents views for the preview holders. Holders register themselves when they are enabled, which may be before any
// manager exists, so the lists of holders and of their views belong to the class.
#pragma once

#include "game/ecs/entities/views/factory/i_entity_view_factory.h"
#include "game/presentation/previews/preview_contracts.h"

namespace GameLayer::PreviewHolder {

class PreviewManager final : public Engine::Tracked, public GameCore::PreviewSystem::IPreviewManager {
public:
    using IPreviewHolder = GameCore::PreviewSystem::IPreviewHolder;

    explicit PreviewManager(GameCore::Entities::Views::IEntityViewFactory& viewFactory);

    static void Register(IPreviewHolder& holder);
    // Also releases its view.
    static void Remove(IPreviewHolder& holder);

    void RegisterHolder(IPreviewHolder& holder) override { Register(holder); }
    void RemoveHolder(IPreviewHolder& holder) override { Remove(holder); }
    void RentPreview(IPreviewHolder& holder, const std::string& viewKey, bool withShowed) override;
    void RefreshPreview(IPreviewHolder& holder, bool withShowed) override;
    void ResetPreview(IPreviewHolder& holder) override;
    void ReturnPreview(IPreviewHolder& holder) override;
    bool TryLoadView(const std::string& viewKey, KeyCallback complete = {}, KeyCallback failed = {}) override;
    bool TryUnloadView(const std::string& viewKey) override;

private:
    std::span<const Engine::Ref<IPreviewHolder>> HoldersOf(
        GameCore::PreviewSystem::PreviewSceneType scene) const override;

    void Show(IPreviewHolder& holder, const std::string& viewKey, bool withShowed);
    void OnViewLoaded(const std::string& key);
    void OnViewFailed(const std::string& key, GameCore::Entities::Views::FailedReason reason);

    GameCore::Entities::Views::IEntityViewFactory& _viewFactory;
};

}
