#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/assets/data.h"
#include "platform/assets/operation.h"
#include "platform/scene/node.h"

// The files under content/, by path without the extension: "views/message_box_view". docs/content.md gives their form.
// An asset is loaded once and shared. Broken content throws ContentError.
namespace Engine::Content {

// Missing when there is no such file.
Ref<Asset> LoadAsset(std::string_view path);

// T is an asset type; or Node, or a component type, for what is at the root of a template.
template <class T>
Ref<T> As(const Ref<Asset>& asset) {
    if constexpr (std::is_base_of_v<Asset, T>) {
        return asset.As<T>();
    } else {
        const Ref<Template> tree = asset.As<Template>();
        if (!tree) return asset.As<T>();
        if constexpr (std::is_same_v<T, Node>)
            return tree->Root();
        else
            return tree->Root().template GetComponent<T>();
    }
}

// Missing when there is no such file, or it holds something else.
template <class T>
Ref<T> Load(std::string_view path) {
    return As<T>(LoadAsset(path));
}

// The paths of the assets below a folder, sorted; or of those in a file of several, in its order.
std::vector<std::string> List(std::string_view folder);

template <class T>
std::vector<Ref<T>> LoadAll(std::string_view folder) {
    std::vector<Ref<T>> assets;
    for (const std::string& path : List(folder)) {
        if (Ref<T> asset = Load<T>(path)) assets.push_back(std::move(asset));
    }
    return assets;
}

// Ends in the next frame's Answers phase. It fails, with a log line, when the file is missing or broken.
Operation<Ref<Asset>> LoadAsync(std::string path);

// Loads what content/index.yaml lists under the label, calling back for each asset.
Operation<std::vector<Ref<Asset>>> LoadLabelAsync(std::string label, Callback<Ref<Asset>> onEach = {});

bool Exists(std::string_view path);

// A file as it stands, for content that is neither an asset nor a template (texts, the theme).
const Data& ReadData(std::string_view path);

// Lets "scheme:anything" be used as the path of an asset, which `make` then makes from the text after the colon:
//     const Content::Scheme icons("icon", [](const std::string& name) -> Ref<Asset> { ... });
struct Scheme {
    Scheme(std::string name, std::function<Ref<Asset>(const std::string&)> make);
};

// Adds a file, or hides the one on disk, until the engine is reset. For tests and tools.
void AddText(std::string path, std::string_view yaml);

}

namespace Engine {

// A stored reference to an asset or template that is loaded only when asked for. Its key is the content path.
class AssetReference {
public:
    AssetReference() = default;
    explicit AssetReference(std::string key) : _key(std::move(key)) {}

    const std::string& RuntimeKey() const { return _key; }
    bool IsSet() const { return !_key.empty(); }
    bool operator==(const AssetReference& other) const { return _key == other._key; }

    // Starts the load, unless it has been started since the last release.
    Operation<Ref<Asset>> LoadAsync();
    const Operation<Ref<Asset>>& CurrentLoad() const { return _load; }
    bool IsDone() const { return _load.IsDone(); }
    // Missing until the load has succeeded.
    template <class T = Asset>
    Ref<T> Loaded() const {
        return Content::As<T>(_load.Result());
    }
    void ReleaseAsset() { _load = {}; }

    // Done at once when the template is loaded. The pose is in world space.
    Operation<Ref<Node>> InstantiateAsync(Vector3 position = {}, Quaternion rotation = {}, Ref<Node> parent = {}) const;

    void Load(const Data& data);

private:
    std::string _key;
    Operation<Ref<Asset>> _load;
};

}
