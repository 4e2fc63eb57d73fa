// Which template each view key stands for, and the layers that views are drawn on.
#pragma once

#include "game/core/config/game_config_base.h"
#include "game/ui/routes/managers/layer_manager.h"
#include "game/ui/routes/views/view_base.h"
#include "platform/assets/content.h"
#include "platform/base/ordered_map.h"

namespace GameCore::UserInterfaceFramework {

class ViewInfo {
public:
    STORED_FIELDS(_view, _layer, _poolLifeTime, _maxDefaultPoolCount, _useSafeZone)

    // Loads the template at its first use.
    Views::ViewBase& View() const;
    int Layer() const { return _layer; }
    // After this many idle seconds the pool keeps only MaxDefaultPoolCount instances.
    float PoolLifeTime() const { return _poolLifeTime; }
    int MaxDefaultPoolCount() const { return _maxDefaultPoolCount; }
    bool UseSafeZone() const { return _useSafeZone; }

private:
    Engine::AssetReference _view;
    int _layer = 0;
    float _poolLifeTime = 60;
    int _maxDefaultPoolCount = 1;
    bool _useSafeZone = true;
};

class ViewData final : public Engine::Asset {
public:
    STORED_FIELDS(_views, _folder)

    const Engine::OrderedMap<std::string, ViewInfo>& Views() const { return _views; }
    void OnLoaded() override;

private:
    Engine::OrderedMap<std::string, ViewInfo> _views;
    // The tables in this folder are added to this one, so that each area can keep its own.
    std::string _folder;
};

class UiConfiguration final : public Configuration::GameConfigBase {
public:
    STORED_FIELDS(_layerManager, _viewsData)

    const Layering::LayerManager& LayerManager() const { return *_layerManager; }
    const ViewData& ViewsData() const { return *_viewsData; }

private:
    Engine::Ref<Layering::LayerManager> _layerManager;
    Engine::Ref<ViewData> _viewsData;
};

}
