// The choice of a region at the start, for a player who has switched the automatic one off. The only way out is to
// apply one.
#pragma once

#include "game/backend/services/analytics/game_analytics.h"
#include "game/network/room/net_manager.h"
#include "game/presentation/audio/ui_audio_manager.h"
#include "game/settings/local/game_settings.h"
#include "game/ui/screen.h"

namespace GameLayer::UserInterface::Panels::RegionSelection {

// One row of the list. It holds the region's texts and its highlight, and reports a click by
// passing itself to the callback.
class RegionsCollectionDataContext final : public Engine::Tracked, public IDataContext {
public:
    // The region's values go into the row's own properties, the ping as decimal text, so the row
    // keeps no reference to the region it was made from.
    RegionsCollectionDataContext(const GameCore::Network::ConnectionRegion& region,
                                 Engine::Callback<RegionsCollectionDataContext&> onSelected)
        : _cluster(region.Cluster),
          _code(region.Code),
          _ping(std::to_string(region.Ping)),
          _onSelected(std::move(onSelected)) {}

    std::string RegionCode() const { return _code.Value(); }
    // Changes the look alone; which row counts as selected is decided by the presenter.
    void SetHighlight(bool highlight) { _highlight.SetValue(highlight); }
    void Bind(BindContext& context) override;

private:
    Rx::ReactiveProperty<std::string> _cluster, _code, _ping;
    Rx::ReactiveProperty<bool> _highlight{false};
    Engine::Callback<RegionsCollectionDataContext&> _onSelected;
};

class RegionConnectionPresenter final : public PresenterBase {
public:
    using ISettingsAnalytics = GameCore::Backend::Analytics::EventsInterfaces::ISettingsAnalytics;

    RegionConnectionPresenter(GameCore::Network::Interfaces::INetManager& netManager,
                              GameCore::GameSettings::IGameSettingsManager& settings, IUiLoaderManager& loader,
                              AudioSystem::UiAudioManager& audio, ISettingsAnalytics& analytics)
        : _netManager(netManager), _settings(settings), _loader(loader), _audio(audio), _analytics(analytics) {}

    std::string ViewKey() const override { return "servers_list"; }

private:
    void OnInit() override;
    void OnShow(Engine::Callback<> onShowed) override;
    void OnHide(Engine::Callback<> onHidden) override;
    // Undoes the subscription from OnInit; hiding the screen leaves it in place.
    void OnClose() override { _netManager.RegionsListUpdated.RemoveAll(this); }

    void RequestRegions();
    // Called on hide and before each refill, so rows of two updates are never mixed.
    void ClearRows();
    void OnRegionListUpdated(const std::vector<GameCore::Network::ConnectionRegion>& regions);
    // Serves both a click on a row and the automatic choice while the list is being filled.
    void OnRegionSelected(RegionsCollectionDataContext& row);
    // With no row selected nothing is stored and the screen stays open.
    void OnApplySelected();
    void OnRefreshClicked();

    GameCore::Network::Interfaces::INetManager& _netManager;
    GameCore::GameSettings::IGameSettingsManager& _settings;
    IUiLoaderManager& _loader;
    AudioSystem::UiAudioManager& _audio;
    ISettingsAnalytics& _analytics;

    Rx::ReactiveCollection<std::shared_ptr<RegionsCollectionDataContext>> _regions;
    // Empty before the first list, and after a list without the stored region until the player
    // picks a row, so it is tested before use.
    Engine::Ref<RegionsCollectionDataContext> _selected;
};

}
