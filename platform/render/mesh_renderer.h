#pragma once

#include <vector>

#include "platform/render/renderer.h"

namespace Engine {

class Mesh;
struct DrawItem;
struct Extent;

// Draws a mesh: each submesh with the material at its place in the list, and the last again with any further ones.
// The pieces of a jointed mesh follow the nodes of their joints' names, and still take one draw call.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() : Renderer("Lit") {}

    const Ref<Mesh>& GetMesh() const { return _mesh; }
    // The joints must stand as the mesh was modelled.
    void SetMesh(Ref<Mesh> mesh);

    // Scenery that never moves is merged into a few large meshes, and its shadows are drawn once.
    bool IsStatic() const { return _static; }
    bool CastsShadows() const { return _castsShadows; }

    Bounds WorldBounds() const override;
    void Submit(DrawList& list) override;

    // All its submeshes with another material.
    void SubmitWith(DrawList& list, const Material& look, const PropertyBlock* overrides);

    void OnLoaded() override;
    STORED_FIELDS_WITH(Renderer, _mesh, _skeleton, _static, _castsShadows, _contactShadow)

private:
    struct Joint {
        Ref<Transform> Bone;
        Matrix4 FromModel;
    };

    void BindJoints();
    Matrix4 JointMatrix(const Joint& joint) const;
    Extent WorldExtent() const;
    DrawItem Posed();
    void SubmitContactShadow(DrawList& list) const;

    Ref<Mesh> _mesh;
    Ref<Transform> _skeleton;  // where the joints are looked for; by default this node
    bool _static = false;
    bool _castsShadows = true;
    float _contactShadow = 0;  // the radius of a soft dark spot at the node's origin

    std::vector<Joint> _joints;
    std::vector<Vector4> _jointRows;
};

// A rim of colour around the meshes at and below its node.
class Outline : public Drawable {
public:
    // In pixels of a screen 1080 high; nothing is drawn at zero.
    float Width() const { return _width; }
    void SetWidth(float width) { _width = width; }
    void SetColor(Color color) { _color = color; }

    void Submit(DrawList& list) override;

    STORED_FIELDS(_width, _color)

private:
    float _width = 0;
    Color _color = Color::White();
    PropertyBlock _block;
};

}
