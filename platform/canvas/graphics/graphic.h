#pragma once

#include "platform/base/prefetch.h"
#include "platform/canvas/mesh/ui_mesh.h"
#include "platform/canvas/rect_transform.h"

namespace Engine {

class Material;
class Texture;

// The base of everything that a canvas draws. A subclass makes its triangles in OnPopulateMesh, which runs only when a
// picture is drawn and the graphic was marked dirty or its rectangle changed.
class Graphic : public UiComponent {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color);
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { SetColor(_color.WithAlpha(alpha)); }

    // Whether pointers stop at it.
    bool RaycastTarget() const { return _hit ? *_hit : IsSolid(); }
    // False for a graphic that pointers never stop at: one told not to take hits, or of a kind that is never solid.
    // Fixed once its fields are loaded.
    bool MayTakeHits() const { return _hit ? *_hit : MayBeSolid(); }
    // Asks for what Enabled and RaycastTarget read, ahead of a hit test: a kind of graphic keeps what its IsSolid
    // reads in the first 64 bytes of its own fields.
    void AskForHitTest() const {
        AskForEnabled();
        PrefetchLine(&_hit);
        PrefetchBytes(reinterpret_cast<const char*>(this) + sizeof(Graphic), 64);
    }

    // None: the canvas's own.
    const Ref<Material>& GetMaterial() const { return _material; }
    void SetMaterial(Ref<Material> material) { _material = std::move(material); }

    // What the mesh's picture vertices show; none is plain white.
    virtual Ref<Texture> MainTexture() const { return {}; }
    virtual bool BlursScreen() const { return false; }

    void SetDirty() { _dirty = true; }
    const UiMesh& CurrentMesh(float pixelsPerUnit = 1);

    STORED_FIELDS(_color, _hit, _material)

protected:
    // The mesh still holds what was made last time.
    virtual void OnPopulateMesh(UiMesh& mesh) = 0;

    // Whether it takes hits unless told otherwise.
    virtual bool IsSolid() const { return true; }
    // Whether IsSolid can ever be true.
    virtual bool MayBeSolid() const { return true; }

    // The width of a screen pixel in the rectangle's units.
    float PixelWidth() const { return 1 / _builtFor.PixelsPerUnit; }

    void OnAwake() override { GetRectTransform(); }

    template <class T>
    void Change(T& field, const T& value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }

private:
    struct Circumstances {
        Rect Bounds;
        float PixelsPerUnit = 1;
        int AtlasGeneration = 0;

        bool operator==(const Circumstances&) const = default;
    };

    Color _color = Color::White();
    std::optional<bool> _hit;
    Ref<Material> _material;
    UiMesh _mesh;
    Circumstances _builtFor;
    bool _dirty = true;
};

}
