/*
 * Connects the colour groups stored for a scene with the shared recolour manager, and lets
 * controllers put a group's material on their renderers. The current scene root is found on demand
 * and kept in a static reference; finding it also applies its clipping settings. A controller is
 * first retained by the root, then rents the material under its group name, and giving it back
 * undoes both. The first rent of a group writes its colours, and SetDirty writes them again after
 * a change.
 */
#include "game/presentation/recolor/recolor_scene_root.h"

#include "platform/assets/registry.h"
#include "platform/base/log.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"

namespace Utility::Graphics::Recolor {

using namespace Engine;

REGISTER_TYPE(ColoredGroupsContainer)
REGISTER_TYPE(RecolorSceneRoot)
REGISTER_TYPE(RecolorController)

Vector2Int ColoredGroupInfo::SizeOf(const Colors& colors, float aspect) {
    const int count = colors ? static_cast<int>(colors->size()) : 0;
    // The aspect is the width as a share of the number of colours: 8 colours at 0.5 give 4 by 2.
    // With 7 colours the result is 3 by 2 and one colour is left over.
    const int width = FloorToInt(aspect * static_cast<float>(count));
    // A width of 0, from no colours or a small aspect, gives an empty size instead of a division
    // by zero.
    return width == 0 ? Vector2Int() : Vector2Int(width, count / width);
}

Ref<RecolorSceneRoot> RecolorSceneRoot::Root() {
    if (!_current) _current = FindRecolorSceneRoot();
    return _current;
}

Ref<RecolorSceneRoot> RecolorSceneRoot::FindRecolorSceneRoot() {
    const Ref<RecolorSceneRoot> root = FindComponent<RecolorSceneRoot>();
    root ? root->Activate() : Log::Warning("Can`t find RecolorSceneRoot object on scene.");
    return root;
}

// False, with an empty sceneRoot, when there is no root or when it already holds this controller;
// so a controller is listed once at most.
bool RecolorSceneRoot::TryRetainController(RecolorController& recolorController, Ref<RecolorSceneRoot>& sceneRoot) {
    sceneRoot = {};
    const Ref<RecolorSceneRoot> root = Root();
    if (!root || std::ranges::count(root->_controllers, Ref(&recolorController)) > 0) return false;
    root->_controllers.emplace_back(recolorController);
    sceneRoot = root;
    return true;
}

void RecolorSceneRoot::Activate() {
    RecolorMaterialProvider::SetClipping(_clippingTexture, _clippingTextureScale, _clippingThreshold);
}

bool RecolorSceneRoot::ReleaseController(RecolorController& recolorController) {
    return std::erase(_controllers, Ref(&recolorController)) > 0;
}

bool RecolorSceneRoot::TryGetMaterial(const std::string& groupName, Ref<Material>& material, const void* rentObject) {
    material = {};
    if (groupName.empty()) {
        Log::Warning("GroupName can`t be empty or null.");
        return false;
    }
    if (!_current || !_groupsContainer) {
        Log::Warning("Can`t get material for group key " + groupName +
                     ". ColoredGroupsContainer is not initialized or groups container is null.");
        return false;
    }
    const ColoredGroupInfo* info = FindGroup(groupName);
    if (!info) return false;
    RecolorManager& manager = RecolorMaterialProvider::Instance();
    uint32_t groupId = 0;
    // Only a new group has its colours written; later renters share the material and the blocks
    // already there. The id is set in both cases.
    if (manager.TryCreateColoredGroup(groupName, groupId)) {
        _rentedGroup.insert(groupName);
        WriteChannels(groupName, *info, ChannelIds::All);
    }
    return manager.TryGetColoredGroup(groupId, material, rentObject);
}

void RecolorSceneRoot::ReturnMaterial(const std::string& groupTag, const void* rentObject) {
    RecolorMaterialProvider::Instance().TryRemoveColoredGroup(groupTag, rentObject);
}

void RecolorSceneRoot::SetDirty(const std::string& groupName, ChannelIds channels) {
    const ColoredGroupInfo* info = FindGroup(groupName);
    // Groups that were never rented are left alone, because their first rent writes all channels.
    // For a group whose last renter has left, the manager finds nothing to write to.
    if (info && _rentedGroup.contains(groupName)) WriteChannels(groupName, *info, channels);
}

bool RecolorSceneRoot::TryAddGroup(const std::string& groupName) {
    if (!_current) return false;
    if (_groupsContainer->Groups.Contains(groupName)) {
        Log::Warning("Group with name " + groupName + " already exists.");
        return false;
    }
    _groupsContainer->Groups[groupName] = std::make_shared<ColoredGroupInfo>();
    return true;
}

bool RecolorSceneRoot::TryRemoveGroup(const std::string& groupName) {
    if (!_current) return false;
    if (_groupsContainer->Groups.Remove(groupName)) return true;
    Log::Warning("Trying to remove non existed group " + groupName + ".");
    return false;
}

void RecolorSceneRoot::CopyGroupValues(const std::string& sourceGroupName, const std::string& targetGroupName) {
    if (!_groupsContainer->Groups.Contains(sourceGroupName)) return;
    // The pointer is copied before the target entry is made, as adding one could move the stored
    // values. Both names then refer to the same colours. Nothing is written to the textures here;
    // that takes SetDirty.
    const std::shared_ptr<ColoredGroupInfo> source = _groupsContainer->Groups.At(sourceGroupName);
    _groupsContainer->Groups[targetGroupName] = source;
}

void RecolorSceneRoot::OnDisable() {
    // Another root being disabled must not take the materials away from the controllers of the
    // current one.
    if (_current.Get() == this) ShutDown();
}

void RecolorSceneRoot::OnDestroy() {
    if (_current) ShutDown();
}

void RecolorSceneRoot::ShutDown() {
    // Goes through a copy, because BackMaterial makes the root erase the controller from the list
    // being walked.
    for (const Ref<RecolorController>& controller : std::vector(_controllers)) {
        if (controller) controller->BackMaterial();
    }
    _current = {};
}

// An entry with an empty pointer counts as unknown. The result belongs to the container, so use it
// only while the entry is there.
const ColoredGroupInfo* RecolorSceneRoot::FindGroup(const std::string& groupName) const {
    const std::shared_ptr<ColoredGroupInfo>* info = _groupsContainer->Groups.Find(groupName);
    if (info && *info) return info->get();
    Log::Warning("Unknown group key " + groupName);
    return nullptr;
}

void RecolorSceneRoot::WriteChannels(const std::string& groupName, const ColoredGroupInfo& info, ChannelIds channels) {
    RecolorManager& manager = RecolorMaterialProvider::Instance();
    const auto write = [&](ChannelIds channel, int layerId, const ColoredGroupInfo::Colors& colors, Vector2Int size) {
        // A channel without a colour list is left as it is, while an empty list goes on to
        // SetLayerColors and clears the layer.
        if (!HasChannel(channels, channel) || !colors) return;
        // SetLayerColors would throw for such a size, so one bad channel is skipped and the others
        // are still written.
        if (!colors->empty() && (size.x < 1 || size.y < 1)) {
            return Log::Warning("A channel of group " + groupName + " is skipped: its aspect leaves it no colours.");
        }
        manager.SetLayerColors(RecolorManager::TagToId(groupName), layerId, size, *colors);
    };
    write(ChannelIds::Albedo, RecolorMaterialProvider::AlbedoGroupId, info.AlbedoColors, info.AlbedoSize());
    write(ChannelIds::Alpha, RecolorMaterialProvider::AlphaGroupId, info.AlphaColors, info.AlphaSize());
    write(ChannelIds::Emission, RecolorMaterialProvider::EmissionGroupId, info.EmissionColors, info.EmissionSize());
    write(ChannelIds::Panner, RecolorMaterialProvider::PannerGroupId, info.PannerColors, info.PannerSize());
    manager.ApplyChanges();
}

void RecolorController::RentMaterial() {
    // The old material goes back first, so calling this again after a change of group name
    // switches groups. With an empty name it only gives back.
    if (_targetRecolorRoot && _targetRecolorRoot->IsActiveAndEnabled()) BackMaterial();
    if (_coloredGroupName.empty() || !RecolorSceneRoot::TryRetainController(*this, _targetRecolorRoot)) return;
    FindRenderer();
    Ref<Material> material;
    if (!_targetRecolorRoot->TryGetMaterial(_coloredGroupName, material, this)) {
        Log::Warning("Can`t get recolor material for key " + _coloredGroupName);
        // Still retained, it could never try again.
        std::exchange(_targetRecolorRoot, {})->ReleaseController(*this);
        return;
    }
    // Remembered separately, so that the right group is returned even if the configured name
    // changes meanwhile.
    _rentedMaterialGroup = _coloredGroupName;
    _targetRenderer->SetMaterial(material);
}

bool RecolorController::BackMaterial() {
    // False when nothing is rented. The last test also does work: it takes the controller off the
    // root's list, so it must come after the others.
    if (_rentedMaterialGroup.empty() || !_targetRecolorRoot || !_targetRecolorRoot->ReleaseController(*this))
        return false;
    std::exchange(_targetRecolorRoot, {})->ReturnMaterial(std::exchange(_rentedMaterialGroup, {}), this);
    // If this was the last renter, the material has just been destroyed, so the renderer must not
    // keep it.
    if (_targetRenderer) _targetRenderer->SetMaterials({});
    return true;
}

void RecolorController::FindRenderer() {
    if (!_targetRenderer) _targetRenderer = GetComponentInChildren<Renderer>();
}

}
