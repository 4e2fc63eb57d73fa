/*
 * Lets the player pick a connection region from a list with pings and stores the choice. Showing
 * the screen raises the loader and asks the net manager for a refresh; RegionsListUpdated then
 * brings the regions and the rows are rebuilt. Each row calls back into the presenter when picked,
 * and at most one is selected and highlighted. Applying writes its code to the settings, reports
 * it and routes back.
 */
#include "game/ui/menu/preloader/region_connection_presenter.h"

namespace GameLayer::UserInterface::Panels::RegionSelection {

void RegionsCollectionDataContext::Bind(BindContext& context) {
    context.TextData("ClusterBind", _cluster);
    context.TextData("CodeBind", _code);
    context.TextData("PingBind", _ping);
    context.Signal("SelectRegion", this, [this] { _onSelected(*this); });
    context.Bind("Highlight", _highlight);
}

void RegionConnectionPresenter::OnInit() {
    _netManager.RegionsListUpdated.Add(this, &RegionConnectionPresenter::OnRegionListUpdated);
    Context().Signal("Refresh", this, &RegionConnectionPresenter::OnRefreshClicked);
    Context().Signal("ApplySelected", this, &RegionConnectionPresenter::OnApplySelected);
    Context().BindItems("RegionsCollection", _regions);
}

void RegionConnectionPresenter::OnShow(Engine::Callback<> onShowed) {
    PresenterBase::OnShow(onShowed);
    RequestRegions();
    _audio.WindowAction();
}

void RegionConnectionPresenter::OnHide(Engine::Callback<> onHidden) {
    PresenterBase::OnHide(onHidden);
    ClearRows();
}

void RegionConnectionPresenter::RequestRegions() {
    _loader.Show();
    _netManager.RefreshAvailableRegions();
}

void RegionConnectionPresenter::ClearRows() {
    // The selection is dropped before the rows, so it never refers to one that has left the list.
    _selected = {};
    _regions.Clear();
}

void RegionConnectionPresenter::OnRegionListUpdated(const std::vector<GameCore::Network::ConnectionRegion>& regions) {
    _loader.Hide();
    ClearRows();

    // With none stored the first is taken, which has the lowest ping.
    const std::string stored = _settings.NetworkConnectionRegion();
    for (const auto& region : regions) {
        const auto row = std::make_shared<RegionsCollectionDataContext>(
            region,
            Engine::Callback<RegionsCollectionDataContext&>(this, &RegionConnectionPresenter::OnRegionSelected));
        _regions.Add(row);
        // With "b" stored and regions a, b, c the second row is selected; with nothing stored, a
        // is, and the first test then stops the rest. A stored code missing from the list leaves
        // no selection.
        if (!_selected && (stored.empty() || stored == region.Code)) OnRegionSelected(*row);
    }
}

void RegionConnectionPresenter::OnRegionSelected(RegionsCollectionDataContext& row) {
    _audio.SimpleClick();
    // The old row goes dark first, so picking the same row again still ends with it lit.
    if (_selected) _selected->SetHighlight(false);
    _selected = row;
    row.SetHighlight(true);
}

void RegionConnectionPresenter::OnApplySelected() {
    _audio.ConfirmClick();
    if (!_selected) return;

    const std::string code = _selected->RegionCode();
    _settings.SetNetworkRegion(code, false);
    _analytics.SettingChanged("Region", code);
    Route()->RouteBack();
}

void RegionConnectionPresenter::OnRefreshClicked() {
    _audio.SimpleClick();
    // A visible loader counts as a request under way, so repeated clicks do not send another.
    if (!_loader.IsShown()) RequestRegions();
}

}
