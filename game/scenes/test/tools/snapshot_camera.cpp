/*
 * Takes a picture of a node by borrowing it: its pose and layers are recorded, it is moved to the
 * camera and onto the camera's one layer, drawn into a texture, and put back.
 * ConfigureSnapshotCamera has to run before TakeObjectSnapshot, because it sets both the camera's
 * mask and the layer that the object gets. UpdatePreview takes these steps in order and keeps the
 * result in _texture, which GetTexture and SaveSnapshot share.
 */
#include "game/scenes/test/tools/snapshot_camera.h"

#include <ctime>
#include <regex>

#include "platform/assets/registry.h"
#include "platform/base/clock.h"
#include "platform/base/files.h"
#include "platform/base/format.h"
#include "platform/base/log.h"
#include "platform/render/graphics.h"

namespace Plugins::SnapshotUtility {
namespace {

using Engine::Node, Engine::Ref, Engine::Texture, Engine::Vector3, Engine::Quaternion;

// In local time, down to ten-thousandths of a second.
std::string TimeStamp() {
    const int64_t now = Engine::Time::UtcMilliseconds();
    const std::time_t seconds = now / 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d-%H-%M-%S", &local);
    // The last part is the milliseconds times ten, padded to four digits: 7 ms gives "0070".
    return Engine::Format("{0}-{1:D4}", text, now % 1000 * 10);
}

}

SnapshotCamera::GameObjectStateSnapshot::GameObjectStateSnapshot(Node& go)
    : _go(go),
      _position(go.GetTransform().Position()),
      _rotation(go.GetTransform().Rotation()),
      _scale(go.GetTransform().LocalScale()) {
    // Inactive children are recorded too, since each may have a layer of its own that one value
    // for the whole object could not bring back.
    for (const auto& part : go.GetComponentsInChildren<Engine::Transform>(Engine::Search::IncludeInactive))
        _layers.emplace_back(part->GetNode(), part->GetNode().Layer());
}

void SnapshotCamera::GameObjectStateSnapshot::Restore() const {
    // Position and rotation are kept in world space but the scale in local space, matching the
    // getters used when they were recorded.
    _go->GetTransform().SetPositionAndRotation(_position, _rotation);
    _go->GetTransform().SetLocalScale(_scale);
    for (const auto& [node, layer] : _layers) node->SetLayer(layer);
}

std::string SnapshotCamera::SanitizeFilename(const std::string& dirty) {
    // The first alternative has to stay first: it takes forbidden characters together with the
    // dots that end the name, so "run?.." becomes "run_" and not "run__". Dots elsewhere stay, as
    // in "a<b>:c.d", which becomes "a_b_c.d".
    static const std::regex unusable(Engine::Format(R"(([{0}]*\.+$)|([{0}]+))", R"(\x00-\x1F"<>|:*?\\/)"));
    return std::regex_replace(dirty, unusable, "_");
}

std::filesystem::path SnapshotCamera::SavePng(const Texture& tex, const std::string& filename,
                                              const std::string& directory) {
    return SavePng(tex.Texels().EncodePng(), filename, directory);
}

std::filesystem::path SnapshotCamera::SavePng(std::span<const uint8_t> bytes, const std::string& filename,
                                              const std::string& directory) {
    const std::filesystem::path folder =
        std::filesystem::absolute(directory.empty() ? Engine::ContentFolder() + "/../Snapshots" : directory);
    // The extension is added to every name, so pass "shot" and not "shot.png". A slash in the name
    // becomes an underscore, so subfolders belong in the directory argument.
    const std::filesystem::path file =
        folder.lexically_normal() / ((filename.empty() ? TimeStamp() : SanitizeFilename(filename)) + ".png");
    Engine::WriteFile(file, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    return file;
}

void SnapshotCamera::ConfigureSnapshotCamera(int layer, const std::string&) {
    if (layer < 0 || layer > 31)
        throw Engine::ArgumentOutOfRangeError("layer argument must specify a valid layer between 0 and 31", "layer");
    // A camera that is already set is kept; otherwise the one on this node is used.
    if (!snapshotCamera) snapshotCamera = GetComponent<Engine::Camera>();
    snapshotCamera->SetCullingMask(Engine::LayerMask::Of(layer));
    snapshotCamera->SetOrthographic(true);
    snapshotCamera->SetOrthographicSize(1);
    snapshotCamera->SetClear(Engine::ClearMode::Color);
    snapshotCamera->SetBackground(Engine::Color::Clear());
    snapshotCamera->SetNearClip(0.1f);
    snapshotCamera->SetEnabled(false);
    // Set last, so a rejected layer leaves the old one in place. SetLayersRecursively reads it,
    // and it has to match the culling mask or the object would not be drawn.
    _layer = layer;
}

void SnapshotCamera::ConfigureSnapshotCamera(const std::string& layer, const std::string& name) {
    ConfigureSnapshotCamera(Engine::LayerByName(layer), name);
}

void SnapshotCamera::UpdatePreview() {
    if (!objectToSnapshot) return;
    // The old preview is destroyed only once there is an object to draw; without one it stays as
    // it was.
    Engine::DestroyNow(_texture);
    ConfigureSnapshotCamera(0);
    _texture = TakeObjectSnapshot(*snapshotCamera, objectToSnapshot, backgroundColor, position, Engine::Euler(rotation),
                                  scale, _size);
}

Ref<Texture> SnapshotCamera::GetTexture() {
    // Draws only when there is no picture yet, so changed fields show after the next
    // UpdatePreview. The texture still belongs to this component, which destroys it on that update
    // or on its own end.
    if (!_texture) UpdatePreview();
    return _texture;
}

void SnapshotCamera::SaveSnapshot() {
    if (!_texture) return Engine::Log::Warning("There is no snapshot to save: update the preview first");
    const std::filesystem::path file = SavePng(*_texture);
    Engine::Log::Message("Snapshot " + file.filename().string() + " saved to " + file.parent_path().string());
}

Ref<Texture> SnapshotCamera::TakeObjectSnapshot(Engine::Camera& cam, const Ref<Node>& go, Engine::Color backColor,
                                                Vector3 positionOffset, Quaternion worldRotation, Vector3 localScale,
                                                Engine::Vector2 size) {
    if (!go) throw Engine::ArgumentNullError({}, "go");
    if (go->IsTemplate()) {
        throw Engine::ArgumentError(
            "gameObject parameter must be an instantiated GameObject! If you want to use a prefab directly, use "
            "TakePrefabSnapshot instead.",
            "go");
    }
    const GameObjectStateSnapshot before = PrepareObject(*go, positionOffset, worldRotation, localScale);
    // Runs when the scope ends, after the picture is drawn and also if drawing throws. It refers
    // to the record above, which therefore has to be declared before it.
    const Engine::Finally restore(this, [&] { before.Restore(); });
    return TakeSnapshot(cam, backColor, Engine::ToInteger(size.x), Engine::ToInteger(size.y));
}

Ref<Texture> SnapshotCamera::TakeSnapshot(Engine::Camera& cam, Engine::Color backColor, int width, int height) {
    constexpr int Samples = 8;
    // Replaces the clear background set by ConfigureSnapshotCamera, and stays on the camera
    // afterwards.
    cam.SetBackground(backColor);
    return Engine::Asset::Create<Texture>(Engine::Graphics::DrawToBitmap(cam, {width, height}, Samples));
}

SnapshotCamera::GameObjectStateSnapshot SnapshotCamera::PrepareObject(Node& go, Vector3 positionOffset,
                                                                      Quaternion worldRotation, Vector3 localScale) {
    // The record has to be made before the first change, or Restore would put back the snapshot's
    // pose.
    GameObjectStateSnapshot before(go);
    // The offset is added along the world's axes and is not turned with this node: from (5, 0, 0),
    // the default (0, 0, 1) leads to (5, 0, 1).
    go.GetTransform().SetPositionAndRotation(GetTransform().Position() + positionOffset, worldRotation);
    go.GetTransform().SetLocalScale(localScale);
    SetLayersRecursively(go);
    return before;
}

// Goes through the whole subtree, because the camera selects by each node's own layer: a child
// left on another layer would be absent from the picture.
void SnapshotCamera::SetLayersRecursively(Node& go) const {
    go.SetLayer(_layer);
    for (Node* child : go.Children()) SetLayersRecursively(*child);
}

REGISTER_TYPE(SnapshotCamera)
REGISTER_ACTION(SnapshotCamera, UpdatePreview)
REGISTER_ACTION(SnapshotCamera, SaveSnapshot)

}
