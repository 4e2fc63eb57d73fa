// Hands out and takes back rectangles of a texture, from a tree of two-way cuts.
#pragma once

#include <memory>

#include "platform/render/texture.h"

namespace Utility::Graphics::Recolor {

// A region that is free, one filled block, or cut into two children that tile it.
class PartitionerTreeNode {
public:
    enum NodeTypes : uint8_t { None = 0, Root = 1, Horizontal = 4, Vertical = 8, Split = 12, Filled = 16 };

    explicit PartitionerTreeNode(Engine::RectInt rect, PartitionerTreeNode* parent = nullptr);
    PartitionerTreeNode(const PartitionerTreeNode&) = delete;

    Engine::RectInt Rect() const { return _rect; }
    int Area() const { return _rect.width * _rect.height; }
    int FreeArea() const { return _freeArea; }
    bool IsEmpty() const { return Area() == _freeArea; }
    uint8_t NodeType() const { return _nodeType; }
    int Depth() const { return _parent ? _parent->Depth() + 1 : 0; }
    // The left or lower child, and the right or upper one.
    const PartitionerTreeNode* Left() const { return _left.get(); }
    const PartitionerTreeNode* Right() const { return _right.get(); }

    bool TryFillBlock(Engine::Vector2Int size, int area, Engine::RectInt& result);
    bool TryCleanBlock(Engine::RectInt rect, int area);
    // For the root. Every block stays where it is.
    void ExpandToNewRect(Engine::Vector2Int newSize);

private:
    void SplitNodeVertical(int horizontalOffset);
    void SplitNodeHorizontal(int verticalOffset);
    void Merge();
    void AddAreaHierarchy(int area);
    void ReparentChild();

    Engine::RectInt _rect;
    int _freeArea;
    uint8_t _nodeType;
    PartitionerTreeNode* _parent;
    std::unique_ptr<PartitionerTreeNode> _left;
    std::unique_ptr<PartitionerTreeNode> _right;
};

class ITexturePartitioner {
public:
    virtual ~ITexturePartitioner() = default;

    virtual bool TryTakePart(Engine::Vector2Int size, Engine::RectInt& rect) = 0;
    // False unless it is exactly a block that was handed out.
    virtual bool GivePart(Engine::RectInt rect) = 0;
    virtual void Resize(Engine::Vector2Int size) = 0;
};

class TexturePartitioner final : public ITexturePartitioner {
public:
    explicit TexturePartitioner(Engine::Vector2Int size) : _rootNode({0, 0, size.x, size.y}) {}

    const PartitionerTreeNode& RootNode() const { return _rootNode; }

    bool TryTakePart(Engine::Vector2Int size, Engine::RectInt& rect) override {
        return _rootNode.TryFillBlock(size, size.x * size.y, rect);
    }
    bool GivePart(Engine::RectInt rect) override { return _rootNode.TryCleanBlock(rect, rect.width * rect.height); }
    void Resize(Engine::Vector2Int size) override { _rootNode.ExpandToNewRect(size); }

private:
    PartitionerTreeNode _rootNode;
};

}
