// The named images that can be shown in the world; the HUD's battery indicator takes its pictures from here too.
#pragma once

#include <string>

#include "game/core/config/game_config_base.h"
#include "platform/base/ordered_map.h"

namespace GameCore::ImageSystem {

struct ImageInfo {
    // A content folder, ending in "/".
    std::string _path;
    std::string _imageName;
    // When set, a file of several sprites in that folder, among which the image is found by name.
    std::string _atlasName;
    // Seconds shown at `_alpha`, then seconds of fading out.
    float _lifeTime = 0;
    float _alpha = 1;
    float _disappearanceTime = 0;

    STORED_FIELDS(_path, _imageName, _atlasName, _lifeTime, _alpha, _disappearanceTime)
};

class ImageData final : public Engine::Asset {
public:
    STORED_FIELDS(_prefabPath, _poolLifeTime, _maxDefaultPoolCount, _images)

    // Of the template whose sprite renderer is cloned for every shown image.
    const std::string& PrefabPath() const { return _prefabPath; }
    // The trim delay and the minimum size of each image's pool.
    float PoolLifeTime() const { return _poolLifeTime; }
    int MaxDefaultPoolCount() const { return _maxDefaultPoolCount; }
    const Engine::OrderedMap<std::string, ImageInfo>& Images() const { return _images; }

private:
    std::string _prefabPath;
    float _poolLifeTime = 0;
    int _maxDefaultPoolCount = 0;
    Engine::OrderedMap<std::string, ImageInfo> _images;
};

struct ImageConfiguration final : Configuration::GameConfigBase {
    Engine::Ref<ImageData> ImagesData;

    STORED_FIELDS(ImagesData)
};

}
