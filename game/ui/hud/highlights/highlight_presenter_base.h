// A screen of markers: one for each entity of its category, moved late in every frame.
#pragma once

#include <unordered_map>

#include "game/core/config/config.h"
#include "game/presentation/entity_highlight_manager.h"
#include "game/ui/hud/highlights/entity_highlight_data_context_base.h"
#include "platform/di/tick_manager.h"

namespace GameLayer::UserInterface::Panels::GameHud::Highlights {

using HighlightsManagement::EntityHighlightManager;
using HighlightsManagement::HighlightCategory;
using HighlightsConfig = GameCore::Configuration::Config<UiHighlightsConfiguration>;

// Ties the entities of one highlight category to a pool of markers and leaves two choices to the
// derived class: which category, and what kind of marker. The life-cycle methods are final, so the
// order of setup and teardown is fixed here. Subscriptions to the local avatar last from OnInit to
// OnClose, while those to the highlighted entities last as long as the screen is shown.
class HighlightPresenterBase : public PresenterBase, public Di::ILateTickable {
public:
    using ContextPtr = std::shared_ptr<EntityHighlightDataContextBase>;

    HighlightPresenterBase(EntityHighlightManager& highlightManager, Di::TickManager& tickManager,
                           IMainUiManager& uiManager, HighlightsConfig configs,
                           IUserEntitiesManager& userEntitiesManager)
        : _highlightManager(highlightManager),
          _tickManager(tickManager),
          _mainUiManager(uiManager),
          _configs(std::move(configs)),
          _userEntitiesManager(userEntitiesManager) {}

    void LateTick() final;

protected:
    // Must give the same value every time: it picks the settings in OnInit and filters the entity
    // events afterwards.
    virtual HighlightCategory HighlightedCategoryKey() const = 0;
    // Called when no idle marker is left. The base marker keeps a reference to the settings, so
    // they must outlive it; _highlightSettings holds them.
    virtual ContextPtr CreateContextForEntity(const HighlightCategorySettings& categorySettings) = 0;

private:
    void OnInit() final;
    void OnShow(Engine::Callback<> onShowed) final;
    void OnHide(Engine::Callback<> onHidden) final;
    void OnClose() final;

    void DropMarkers();
    int GetOrCreateContext();
    void OnHighlightEntityAdded(HighlightCategory category, GameEntity& obj);
    void OnHighlightEntityRemoved(HighlightCategory category, GameEntity& obj);
    void OnLocalAvatarChanged(GameEntity* entity) { _localAvatar = entity; }
    void OnLocalAvatarRemoved(GameEntity* entity);

    EntityHighlightManager& _highlightManager;
    Di::TickManager& _tickManager;
    IMainUiManager& _mainUiManager;
    HighlightsConfig _configs;
    IUserEntitiesManager& _userEntitiesManager;

    // Without any, the screen makes no markers.
    std::shared_ptr<HighlightCategorySettings> _highlightSettings;
    Rx::ReactiveCollection<ContextPtr> _highlightCollection;
    // Where an entity's active marker sits in _highlightCollection; idle markers have no entry.
    std::unordered_map<GameEntity*, int> _entityToCollectionIdx;
    Ecs::Handle<GameEntity> _localAvatar;
    Rx::CompositeDisposable _disposable, _whileShown;
};

}
