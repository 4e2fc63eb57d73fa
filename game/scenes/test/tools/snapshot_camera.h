// Renders one object of the scene by itself, in front of the camera on this node, and saves the picture as a PNG.
#pragma once

#include <filesystem>

#include "platform/render/camera.h"
#include "platform/render/texture.h"

namespace Plugins::SnapshotUtility {

class SnapshotCamera final : public Engine::Component {
public:
    // What a snapshot changes on an object, so that it can be put back.
    class GameObjectStateSnapshot {
    public:
        explicit GameObjectStateSnapshot(Engine::Node& go);
        void Restore() const;

    private:
        Engine::Ref<Engine::Node> _go;
        Engine::Vector3 _position;
        Engine::Quaternion _rotation;
        Engine::Vector3 _scale;
        std::vector<std::pair<Engine::Ref<Engine::Node>, int>> _layers;
    };

    STORED_FIELDS(backgroundColor, objectToSnapshot, position, rotation, scale, _layer, snapshotCamera, _size)

    // A run of forbidden characters becomes one underscore, and so do the dots at the end.
    static std::string SanitizeFilename(const std::string& dirty);
    // By default the name is the time, and the folder is "Snapshots" beside the content's.
    static std::filesystem::path SavePng(const Engine::Texture& tex, const std::string& filename = {},
                                         const std::string& directory = {});
    static std::filesystem::path SavePng(std::span<const uint8_t> bytes, const std::string& filename = {},
                                         const std::string& directory = {});

    // The camera then draws that layer alone, and only when asked.
    // The name is accepted for the callers that pass one, and not read.
    void ConfigureSnapshotCamera(int layer, const std::string& name = {});
    void ConfigureSnapshotCamera(const std::string& layer, const std::string& name = {});

    void UpdatePreview();
    // Missing without an object to render.
    Engine::Ref<Engine::Texture> GetTexture();
    void SaveSnapshot();

    // The textures of these two are the caller's to destroy.
    Engine::Ref<Engine::Texture> TakeObjectSnapshot(Engine::Camera& cam, const Engine::Ref<Engine::Node>& go,
                                                    Engine::Color backColor, Engine::Vector3 positionOffset,
                                                    Engine::Quaternion worldRotation, Engine::Vector3 localScale,
                                                    Engine::Vector2 size);
    static Engine::Ref<Engine::Texture> TakeSnapshot(Engine::Camera& cam, Engine::Color backColor, int width,
                                                     int height);

    GameObjectStateSnapshot PrepareObject(Engine::Node& go, Engine::Vector3 positionOffset,
                                          Engine::Quaternion worldRotation, Engine::Vector3 localScale);
    void SetLayersRecursively(Engine::Node& go) const;

    Engine::Color backgroundColor;
    Engine::Ref<Engine::Node> objectToSnapshot;
    // The object's pose while it is rendered; the position is from this node's.
    Engine::Vector3 position{0, 0, 1};
    Engine::Vector3 rotation{345.8529f, 313.8297f, 14.28433f};
    Engine::Vector3 scale{1, 1, 1};
    Engine::Ref<Engine::Camera> snapshotCamera;

private:
    void OnDestroy() override { Engine::Destroy(_texture); }

    int _layer = 0;
    Engine::Ref<Engine::Texture> _texture;
    Engine::Vector2 _size{350, 100};
};

}
