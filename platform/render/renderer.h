#pragma once

#include <vector>

#include "platform/render/listed.h"
#include "platform/render/property_block.h"

namespace Engine {

class Material;
struct DrawList;

// A component that puts something into the picture while it is active and enabled.
class Drawable : public Listed<Drawable> {
public:
    virtual void Submit(DrawList& list) = 0;
};

// A drawable with materials. With none it draws nothing.
class Renderer : public Drawable {
public:
    // In the world.
    virtual Bounds WorldBounds() const = 0;

    // The first material, which other renderers may share; it may be missing.
    Ref<Material> GetMaterial() const { return _materials.empty() ? Ref<Material>() : _materials.front(); }
    void SetMaterial(Ref<Material> material);
    const std::vector<Ref<Material>>& Materials() const { return _materials; }
    void SetMaterials(std::vector<Ref<Material>> materials) { _materials = std::move(materials); }

    // Values that hold for this renderer alone, over its materials'.
    const PropertyBlock& GetPropertyBlock() const { return _block; }
    void SetPropertyBlock(PropertyBlock block) { _block = std::move(block); }

    void OnLoaded() override;
    STORED_FIELDS(_material, _materials)

protected:
    explicit Renderer(const std::string& usualShader);

    const PropertyBlock* Overrides() const { return _block.IsEmpty() ? nullptr : &_block; }

private:
    Ref<Material> _material;  // content's way to give a list of one
    std::vector<Ref<Material>> _materials;
    PropertyBlock _block;
};

}
