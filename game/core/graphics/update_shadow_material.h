// A cheap planar shadow: the node's mesh is drawn once more, flattened along the light onto the floor below it.
// Unless it follows the floor on every frame, the component removes itself once the floor is found; the shadow stays.
#pragma once

#include "platform/assets/layers.h"
#include "platform/scene/node.h"

namespace Engine {
class Light;
class Material;
class MeshRenderer;
}

namespace Utility::Graphics::FakeShadow {

class UpdateShadowMaterial final : public Engine::Component {
public:
    STORED_FIELDS(_layerMask, _shadowBias, _autoUpdateFloor, _includeAllSubMeshes, _targetLight, _floorNormal,
                  _floorPoint)

    const Engine::Ref<Engine::Node>& Floor() const { return _floor; }

    // Unless one is set, the scene's first directional light.
    Engine::Ref<Engine::Light> TargetLight();
    void SetTargetLight(Engine::Ref<Engine::Light> light) { _targetLight = std::move(light); }

    Engine::Vector3 FloorNormal() const { return _floorNormal; }
    void SetFloorNormal(Engine::Vector3 normal);
    Engine::Vector3 FloorPoint() const { return _floorPoint; }
    void SetFloorPoint(Engine::Vector3 point);

private:
    void OnStart() override;
    void OnLateUpdate() override;

    static Engine::Ref<Engine::Light> FindLight();
    static Engine::Matrix4 CalculateShadowMatrix(const Engine::Light& theLight, Engine::Vector3 point,
                                                 Engine::Vector3 normal);

    Engine::MeshRenderer& RenderComponent();
    Engine::Vector3 GetLightDir();
    void CheckFloor();
    bool UpdateShadowMatrix();
    void AddShadowMaterialToList();
    void AddShadowSubMesh();

    Engine::LayerMask _layerMask = Engine::LayerMask::Of(15);
    // How far above the node the search for the floor starts.
    float _shadowBias = 1.5f;
    bool _autoUpdateFloor = false;
    bool _includeAllSubMeshes = false;
    Engine::Ref<Engine::Light> _targetLight;
    Engine::Ref<Engine::MeshRenderer> _renderComponent;
    Engine::Vector3 _floorNormal;
    Engine::Vector3 _floorPoint;
    bool _floorDirty = false;
    Engine::Ref<Engine::Node> _floor;
};

}
