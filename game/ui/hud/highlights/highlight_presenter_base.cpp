/*
 * Keeps a pool of markers in step with the highlighted entities of one category while the screen
 * is shown. OnShow takes in the entities already listed, then listens for additions and removals
 * and joins the late tick; DropMarkers undoes this on hide and on close. LateTick passes the
 * canvas rect and the local avatar to the markers, which place themselves. The map finds an
 * entity's marker by its index in the collection, so the two must be cleared together.
 */
#include "game/ui/hud/highlights/highlight_presenter_base.h"

#include "game/core/logging/debug_log.h"
#include "game/ecs/model/game/game_entity.h"
#include "platform/base/prefetch.h"

namespace GameLayer::UserInterface::Panels::GameHud::Highlights {

using GameCore::Logging::DebugLog;

void HighlightPresenterBase::OnInit() {
    // A missing category leaves the settings null, and OnShow then stops before it makes markers
    // or joins the tick.
    if (!_configs->TryGetSettings(HighlightedCategoryKey(), _highlightSettings))
        DebugLog::WarningFormat(GameCore::Logging::LogCtg::Ui, "Can`t find highlight configuration for {0}",
                                HighlightedCategoryKey());
    Context().BindItems("Items", _highlightCollection);
    const LocalAvatars avatars(_userEntitiesManager);
    _disposable.Add(avatars.WhenSpawned().Subscribe(this, &HighlightPresenterBase::OnLocalAvatarChanged));
    _disposable.Add(avatars.WhenRemoved().Subscribe(this, &HighlightPresenterBase::OnLocalAvatarRemoved));
}

void HighlightPresenterBase::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(onShowed);
    if (!_highlightSettings) return;
    if (const EntityHighlightManager::EntityList* entities = nullptr;
        _highlightManager.TryGetEntities(HighlightedCategoryKey(), entities)) {
        for (const auto& entity : *entities) OnHighlightEntityAdded(HighlightedCategoryKey(), *entity);
    }
    _whileShown.Add(_highlightManager.HighlightEntityAdded.Add(this, &HighlightPresenterBase::OnHighlightEntityAdded));
    _whileShown.Add(
        _highlightManager.HighlightEntityRemoved.Add(this, &HighlightPresenterBase::OnHighlightEntityRemoved));
    _tickManager.AddLate(this);
}

void HighlightPresenterBase::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(onHidden);
    DropMarkers();
}

void HighlightPresenterBase::OnClose() {
    _disposable.Clear();
    DropMarkers();
}

void HighlightPresenterBase::DropMarkers() {
    _whileShown.Clear();
    // Without settings OnShow never joined the tick, so this call must bear a presenter that was
    // not added.
    _tickManager.RemoveLate(this);
    _highlightCollection.Clear();
    _entityToCollectionIdx.clear();
}

void HighlightPresenterBase::LateTick() {
    if (!_localAvatar || !_localAvatar->hasPosition()) return;
    // The markers lie apart: ask for them all before the first is refreshed.
    for (const ContextPtr& marker : _highlightCollection)
        Engine::PrefetchBytes(marker.get(), sizeof(EntityHighlightDataContextBase));
    const Engine::Rect canvas = _mainUiManager.CanvasRect();
    for (const ContextPtr& marker : _highlightCollection) marker->RefreshContext(canvas, *_localAvatar);
}

// Markers are not taken out one by one, so an index holds until DropMarkers: when the first of two
// is freed, the next entity gets index 0 and the collection stays at two. Needs non-null settings,
// which OnShow checks before it subscribes.
int HighlightPresenterBase::GetOrCreateContext() {
    for (int idx = 0; idx < _highlightCollection.Count(); ++idx) {
        if (!_highlightCollection[idx]->IsActive()) return idx;
    }
    _highlightCollection.Add(CreateContextForEntity(*_highlightSettings));
    return _highlightCollection.Count() - 1;
}

void HighlightPresenterBase::OnHighlightEntityAdded(HighlightCategory category, GameEntity& obj) {
    if (category != HighlightedCategoryKey()) return;
    const int idx = GetOrCreateContext();
    _highlightCollection[idx]->Activate(&obj);
    _entityToCollectionIdx[&obj] = idx;
}

void HighlightPresenterBase::OnHighlightEntityRemoved(HighlightCategory category, GameEntity& obj) {
    if (category != HighlightedCategoryKey()) return;
    // Takes the entry out and hands it over in one lookup; the handle is empty for an entity that
    // has no marker.
    const auto entry = _entityToCollectionIdx.extract(&obj);
    if (!entry) return DebugLog::Warning("Trying to remove unknown highlighted entity: " + obj.FullName());
    _highlightCollection[entry.mapped()]->Deactivate();
}

void HighlightPresenterBase::OnLocalAvatarRemoved(GameEntity* entity) {
    // The removal of an earlier avatar must not clear one that has already replaced it.
    if (entity == _localAvatar) _localAvatar = nullptr;
}

}
