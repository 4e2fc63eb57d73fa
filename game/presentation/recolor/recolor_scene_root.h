// Recolouring by name, for things placed in a scene: the root's asset lists the groups, and each controller names one.
// Renderers of one group share a material.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/presentation/recolor/recolor_manager.h"
#include "platform/base/ordered_map.h"
#include "platform/scene/node.h"

namespace Engine {
class Renderer;
}

namespace Utility::Graphics::Recolor {

// A channel without colours is not coloured. Its aspect times its count is the width of its block.
struct ColoredGroupInfo {
    using Colors = std::optional<std::vector<Engine::Color>>;

    Colors AlbedoColors, AlphaColors, EmissionColors, PannerColors;
    float AlbedoAspect = 0, AlphaAspect = 0, EmissionAspect = 0, PannerAspect = 0;

    static Engine::Vector2Int SizeOf(const Colors& colors, float aspect);
    Engine::Vector2Int AlbedoSize() const { return SizeOf(AlbedoColors, AlbedoAspect); }
    Engine::Vector2Int AlphaSize() const { return SizeOf(AlphaColors, AlphaAspect); }
    Engine::Vector2Int EmissionSize() const { return SizeOf(EmissionColors, EmissionAspect); }
    Engine::Vector2Int PannerSize() const { return SizeOf(PannerColors, PannerAspect); }

    STORED_FIELDS(AlbedoColors, AlbedoAspect, AlphaColors, AlphaAspect, EmissionColors, EmissionAspect, PannerColors,
                  PannerAspect)
};

class ColoredGroupsContainer : public Engine::Asset {
public:
    Engine::OrderedMap<std::string, std::shared_ptr<ColoredGroupInfo>> Groups;

    STORED_FIELDS(Groups)
};

struct ChannelColoredGroupRecord {
    uint32_t ChannelId = 0;
    Engine::RectInt TexturePart;
};

class RecolorController;

class RecolorSceneRoot : public Engine::Component {
public:
    // The current root, which is looked for when there is none.
    static Engine::Ref<RecolorSceneRoot> Root();
    static bool HasRoot() { return static_cast<bool>(Root()); }
    static Engine::Ref<RecolorSceneRoot> FindRecolorSceneRoot();
    // False without a root, and for a controller that is retained already.
    static bool TryRetainController(RecolorController& recolorController, Engine::Ref<RecolorSceneRoot>& sceneRoot);

    // Hands the scene's clipping values to every recolour material.
    void Activate();
    bool ReleaseController(RecolorController& recolorController);
    bool TryGetMaterial(const std::string& groupName, Engine::Ref<Engine::Material>& material, const void* rentObject);
    void ReturnMaterial(const std::string& groupTag, const void* rentObject);

    // For tools that edit the groups.
    void SetDirty(const std::string& groupName, ChannelIds channels);
    bool TryAddGroup(const std::string& groupName);
    bool TryRemoveGroup(const std::string& groupName);
    // Both names then share one set of colours.
    void CopyGroupValues(const std::string& sourceGroupName, const std::string& targetGroupName);

    STORED_FIELDS(_groupsContainer, _clippingTexture, _clippingTextureScale, _clippingThreshold)

private:
    void OnDisable() override;
    void OnDestroy() override;

    void ShutDown();
    const ColoredGroupInfo* FindGroup(const std::string& groupName) const;
    static void WriteChannels(const std::string& groupName, const ColoredGroupInfo& info, ChannelIds channels);

    static inline Engine::Ref<RecolorSceneRoot> _current;

    Engine::Ref<ColoredGroupsContainer> _groupsContainer;
    Engine::Ref<Engine::Texture> _clippingTexture;
    float _clippingTextureScale = 1;
    float _clippingThreshold = 0.0001f;

    std::set<std::string> _rentedGroup;
    std::vector<Engine::Ref<RecolorController>> _controllers;
};

class RecolorController : public Engine::Component {
public:
    void RentMaterial();
    // Leaves the renderer without materials. False when nothing was rented.
    bool BackMaterial();
    void FindRenderer();

    STORED_FIELDS(_targetRenderer, _coloredGroupName)

private:
    void OnEnable() override { RentMaterial(); }
    void OnDisable() override { BackMaterial(); }

    Engine::Ref<Engine::Renderer> _targetRenderer;
    std::string _coloredGroupName;

    std::string _rentedMaterialGroup;
    Engine::Ref<RecolorSceneRoot> _targetRecolorRoot;
};

}
