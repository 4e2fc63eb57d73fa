#pragma once

#include <memory>
#include <string>

#include "platform/scene/object.h"

namespace Engine {

class Node;

// Shared data outside any scene: a configuration, a table, a material, a mesh. It is loaded from a content file
// (content.h) or made by Asset::Create, and the engine owns it until it is destroyed.
class Asset : public Object {
public:
    template <class T, class... Args>
    static Ref<T> Create(Args&&... arguments) {
        return static_cast<T&>(Adopt(std::make_unique<T>(std::forward<Args>(arguments)...)));
    }
    static Asset& Adopt(std::unique_ptr<Asset> asset);

    // Of a loaded asset, the last part of its path.
    const std::string& Name() const override { return _assetName; }
    void SetName(std::string name) { _assetName = std::move(name); }

protected:
    virtual void OnDestroy() {}

private:
    void TearDown() override;

    std::string _assetName;
};

// A content file that holds a tree of nodes. The tree is never active: it can be searched, and cloned by Instantiate.
class Template : public Asset {
public:
    explicit Template(Ref<Node> root) : _root(std::move(root)) {}
    Node& Root() const { return *_root; }

private:
    void OnDestroy() override;

    Ref<Node> _root;
};

}
