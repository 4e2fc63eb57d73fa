/*
 * Turns meshes in the scene into draw items, posed by the nodes that a mesh names as its joints.
 * Binding finds those nodes and records how each stands to the root; later poses combine that
 * record with the node's current matrix. An outline uses the same posing to draw the solid
 * renderers at and below its node once more with another material. Items point to geometry,
 * materials and overrides, which must stay in place for as long as the list uses them.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/assets/registry.h"
#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace Engine {
namespace {

constexpr float ContactShadowLift = 0.02f;
constexpr float ContactShadowOpacity = 0.6f;
const PropertyId OutlineWidthId = Shader::PropertyToId("_OutlineWidth");

bool IsSolid(const Ref<Material>& material) {
    return material && material->GetShader().Source().Queue == RenderQueue::Opaque;
}

}

REGISTER_TYPE(MeshRenderer)
REGISTER_TYPE(Outline)

void MeshRenderer::SetMesh(Ref<Mesh> mesh) {
    // With equal joint names the old binding stays, so such a mesh can be exchanged in the middle
    // of a movement. Otherwise the joints are bound to the pose of this moment.
    bool sameJoints = _mesh && mesh && _mesh->Geometry().Joints == mesh->Geometry().Joints;
    _mesh = std::move(mesh);
    if (!sameJoints) BindJoints();
}

void MeshRenderer::OnLoaded() {
    Renderer::OnLoaded();
    BindJoints();
}

void MeshRenderer::BindJoints() {
    _joints.clear();
    if (!_mesh) return;
    Transform& root = _skeleton ? *_skeleton : GetTransform();
    for (const std::string& name : _mesh->Geometry().Joints) {
        // An empty name binds to the root itself, which is the skeleton if one is set.
        Ref<Node> node = name.empty() ? Ref<Node>(root.GetNode()) : root.GetNode().Find(name);
        if (!node) throw ContentError(GetNode().Path() + " has no node for the joint " + name + " of its mesh");
        Transform& bone = node->GetTransform();
        // Leads from the root's space to the bone's as they stand now. While nothing has moved,
        // the bone's matrix times this gives the root's own matrix; after that the piece follows
        // the bone.
        _joints.push_back({bone, bone.WorldToLocal() * root.LocalToWorld()});
    }
}

Matrix4 MeshRenderer::JointMatrix(const Joint& joint) const {
    return joint.Bone ? joint.Bone->LocalToWorld() * joint.FromModel : GetTransform().LocalToWorld();
}

Extent MeshRenderer::WorldExtent() const {
    if (!_mesh) return {};
    const MeshData& geometry = _mesh->Geometry();
    // Rigid meshes come this way, and so do those whose number of joints changed after binding,
    // for which the joint boxes would not match the bound joints.
    if (_joints.size() != geometry.Joints.size() || _joints.empty()) {
        return geometry.Box.Transformed(GetTransform().LocalToWorld());
    }
    Extent extent;
    for (size_t i = 0; i < _joints.size(); ++i) extent.Add(geometry.JointBoxes[i].Transformed(JointMatrix(_joints[i])));
    return extent;
}

Bounds MeshRenderer::WorldBounds() const {
    Extent extent = WorldExtent();
    return extent.IsEmpty() ? Bounds{GetTransform().Position(), {}} : Bounds::FromMinMax(extent.Min, extent.Max);
}

DrawItem MeshRenderer::Posed() {
    // The last row of an affine matrix is (0, 0, 0, 1), so three rows are enough for a joint: two
    // joints take 6, the second starting at row 3.
    _jointRows.resize(_joints.size() * 3);
    auto row = _jointRows.begin();
    for (const Joint& joint : _joints) {
        Matrix4 rows = glm::transpose(JointMatrix(joint));
        for (int i = 0; i < 3; ++i) *row++ = rows[i];
    }
    DrawItem item;
    item.Geometry = &_mesh->Geometry();
    item.Distant = _mesh->Distant();
    item.Model = GetTransform().LocalToWorld();
    item.Joints = _jointRows;
    item.Box = WorldExtent();
    return item;
}

void MeshRenderer::Submit(DrawList& list) {
    if (!_mesh || _mesh->Geometry().SubMeshes.empty()) return;
    DrawItem item = Posed();
    item.Overrides = Overrides();
    for (size_t slot = 0; slot < Materials().size(); ++slot) {
        item.Look = Materials()[slot].Get();
        // With 2 submeshes and 4 materials, the slots draw submeshes 0, 1, 1 and 1. The
        // subtraction relies on the check above that there is at least one.
        item.SubMesh = std::min(slot, item.Geometry->SubMeshes.size() - 1);
        item.MovingCaster = _castsShadows && IsSolid(Materials()[slot]);
        if (item.Look) list.Items.push_back(item);
    }
    if (_contactShadow > 0) SubmitContactShadow(list);
}

void MeshRenderer::SubmitWith(DrawList& list, const Material& look, const PropertyBlock* overrides) {
    if (!_mesh) return;
    DrawItem item = Posed();
    item.Look = &look;
    item.Overrides = overrides;
    for (; item.SubMesh < item.Geometry->SubMeshes.size(); ++item.SubMesh) list.Items.push_back(item);
}

void MeshRenderer::SubmitContactShadow(DrawList& list) const {
    const Transform& transform = GetTransform();
    float radius = _contactShadow * transform.LossyScale().x;
    Vertex center;
    center.Position = transform.Position() + Axis::Up * ContactShadowLift;
    center.Paint = ToBytes({0, 0, 0, ContactShadowOpacity});
    center.Surface = ToBytes({0, 0.9f, 0, 0});
    list.BeginQuads(*Material::Plain("Particle")).BeneathOthers = true;
    list.AddShape(center, Axis::Right * radius, Axis::Forward * radius);
}

void Outline::Submit(DrawList& list) {
    if (!(_width > 0)) return;
    // The items keep the address of this block, so it is a member and not a local; all the
    // renderers of one outline share it.
    _block.SetFloat(OutlineWidthId, _width);
    _block.SetColor(Material::MainColorId(), _color);
    for (const Ref<MeshRenderer>& renderer : GetComponentsInChildren<MeshRenderer>()) {
        if (renderer->Enabled() && IsSolid(renderer->GetMaterial())) {
            renderer->SubmitWith(list, *Material::Plain("Outline"), &_block);
        }
    }
}

}
