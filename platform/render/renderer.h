#pragma once

#include <vector>

#include "platform/base/clock.h"
#include "platform/render/listed.h"
#include "platform/render/property_block.h"

namespace Engine {

class Material;
struct DrawList;

// A component that puts something into the picture while it is active and enabled.
class Drawable : public Listed<Drawable> {
public:
    virtual void Submit(DrawList& list) = 0;

    // Whether a camera's picture took it in, or a shadow that it casts there, in this frame or the one before; or
    // whether something else that shows what it draws, such as a marker on the screen, said so. Work that only
    // changes how it looks may wait while this is false, as long as it is done before the picture that takes it in.
    bool SeenLately() const { return _seenFrame >= 0 && _seenFrame + 1 >= Time::FrameCount(); }
    void NoteSeen() { _seenFrame = Time::FrameCount(); }

private:
    int _seenFrame = -1;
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
