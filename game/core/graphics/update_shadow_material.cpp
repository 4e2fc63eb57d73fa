/*
 * Draws a mesh's shadow by putting a shadow material ahead of the renderer's own and giving it a
 * matrix that flattens points onto the floor. The start adds the material and tries a first
 * matrix. Late updates cast a ray along the light to find the floor, whose plane then feeds the
 * matrix.
 */
#include "game/core/graphics/update_shadow_material.h"

#include "platform/assets/registry.h"
#include "platform/base/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"

namespace Utility::Graphics::FakeShadow {
namespace {

using Engine::Vector3;
using Engine::Vector4;

const Engine::PropertyId _worldToShadowShaderProperty = Engine::Shader::PropertyToId("worldToShadow");
const Engine::PropertyId _shadowColor = Engine::Shader::PropertyToId("_ShadowColor");

}

REGISTER_TYPE(UpdateShadowMaterial)

Engine::Ref<Engine::Light> UpdateShadowMaterial::TargetLight() {
    // While there is no light, each call searches the scene again and logs the error again.
    if (!_targetLight) _targetLight = FindLight();
    return _targetLight;
}

void UpdateShadowMaterial::SetFloorNormal(Vector3 normal) {
    _floorNormal = normal;
    _floorDirty = true;
}

void UpdateShadowMaterial::SetFloorPoint(Vector3 point) {
    _floorPoint = point;
    _floorDirty = true;
}

void UpdateShadowMaterial::OnStart() {
    // Has to come first, since the matrix is set on a material taken from the renderer.
    AddShadowMaterialToList();
    UpdateShadowMatrix();
}

void UpdateShadowMaterial::OnLateUpdate() {
    if (_autoUpdateFloor || !_floor) CheckFloor();
    // Without a light the component stays, or the shadow would never get its matrix.
    const bool updated = _floorDirty && UpdateShadowMatrix();
    // Floor values set by hand do not end the component by themselves: _floor is filled only by a
    // ray that hits, and that hit replaces them.
    if (updated && !_autoUpdateFloor && _floor) Engine::Destroy(this);
}

Engine::Ref<Engine::Light> UpdateShadowMaterial::FindLight() {
    for (const auto& light : Engine::FindComponents<Engine::Light>()) {
        if (light->Type() != Engine::LightType::Directional) continue;
        Engine::Log::Message("Light Found:" + light->Name());
        return light;
    }
    Engine::Log::Error("LightObject is null");
    return {};
}

Engine::MeshRenderer& UpdateShadowMaterial::RenderComponent() {
    if (!_renderComponent) _renderComponent = GetComponent<Engine::MeshRenderer>();
    return *_renderComponent;
}

Vector3 UpdateShadowMaterial::GetLightDir() {
    const auto light = TargetLight();
    // Straight down, so that a floor can be found even before there is a light.
    if (!light) return Engine::Axis::Down;
    if (light->Type() == Engine::LightType::Directional) return light->GetTransform().Forward();
    return Engine::Normalized(GetTransform().Position() - light->GetTransform().Position());
}

void UpdateShadowMaterial::CheckFloor() {
    // Raised so that the ray starts above a floor the node stands on or is slightly sunk into.
    const Vector3 origin = GetTransform().Position() + Engine::Axis::Up * _shadowBias;
    Engine::RaycastHit hit;
    // A miss keeps the previous floor and plane. If there was none, the next late update casts
    // again.
    if (!Engine::Physics::Raycast(origin, GetLightDir(), hit, Engine::Infinity, _layerMask)) {
        return Engine::Log::Message("Error: could not find the surface");
    }
    _floor = hit.collider->GetNode();
    SetFloorNormal(hit.normal);
    SetFloorPoint(hit.point);
}

bool UpdateShadowMaterial::UpdateShadowMatrix() {
    const auto light = TargetLight();
    if (!light) return false;
    light->SetCastsShadows(false);
    RenderComponent().GetMaterial()->SetMatrix(_worldToShadowShaderProperty,
                                               CalculateShadowMatrix(*light, _floorPoint, _floorNormal));
    return true;
}

// One projection onto the plane serves both kinds: a directional light is a point light at infinity.
Engine::Matrix4 UpdateShadowMaterial::CalculateShadowMatrix(const Engine::Light& theLight, Vector3 point,
                                                            Vector3 normal) {
    const Engine::Transform& pose = theLight.GetTransform();
    const Vector4 source =
        theLight.Type() == Engine::LightType::Point ? Vector4(pose.Position(), 1) : Vector4(-pose.Forward(), 0);
    // The last component makes the dot product with (p, 1) zero for points on the floor: an upward
    // normal at height 2 gives (0, 1, 0, -2).
    const Vector4 plane(normal, -Engine::Dot(normal, point));
    // Moves a point along the line to the source until it meets the plane. With the floor at y = 0
    // and light straight down, both vectors are (0, 1, 0, 0), and (2, 3, 4, 1) becomes (2, 3, 4,
    // 1) - 3 * (0, 1, 0, 0) = (2, 0, 4, 1).
    return Engine::Matrix4(glm::dot(plane, source)) - glm::outerProduct(source, plane);
}

void UpdateShadowMaterial::AddShadowMaterialToList() {
    const Engine::Shader& shader = Engine::Shader::Get("Belvastor/FakePlaneShadow");
    std::vector<Engine::Ref<Engine::Material>> materials = RenderComponent().Materials();
    // Checked before the mesh is touched, or a renderer already set up would get a second shadow
    // material and submesh.
    if (!materials.empty() && materials.front() && &materials.front()->GetShader() == &shader) return;

    AddShadowSubMesh();
    const auto shadow = Engine::Asset::Create<Engine::Material>(shader);
    shadow->SetColor(_shadowColor, Engine::Color::Black().WithAlpha(0.75f));
    materials.insert(materials.begin(), shadow);
    RenderComponent().SetMaterials(std::move(materials));
}

// The materials are about to move up by one, so the submeshes have to as well. A single one is drawn with both.
void UpdateShadowMaterial::AddShadowSubMesh() {
    const Engine::Ref<Engine::Mesh> shared = RenderComponent().GetMesh();
    if (!shared || shared->Geometry().SubMeshes.size() < 2) return;

    // Edited as a copy, because other renderers may use the shared mesh.
    Engine::MeshData geometry = shared->Geometry();
    Engine::SubMesh shadow = geometry.SubMeshes.front();
    for (Engine::SubMesh& later : std::span(geometry.SubMeshes).subspan(1)) {
        if (later.Topology != Engine::MeshTopology::Triangles) Engine::Log::Error("Inconsistent Mesh Topology");
        later.Topology = Engine::MeshTopology::Triangles;
        if (_includeAllSubMeshes)
            shadow.Indices.insert(shadow.Indices.end(), later.Indices.begin(), later.Indices.end());
    }
    // Submeshes A, B with materials a, b become A, A, B with shadow, a, b. With
    // _includeAllSubMeshes the first is A and B joined; otherwise only A casts a shadow.
    geometry.SubMeshes.insert(geometry.SubMeshes.begin(), std::move(shadow));
    RenderComponent().SetMesh(Engine::Asset::Create<Engine::Mesh>(std::move(geometry)));
}

}
