#pragma once

#include "platform/base/enum_names.h"
#include "platform/render/listed.h"

namespace Engine {

struct Lighting;

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
ENUM_NAMES(LightType, Spot, Directional, Point)

// Shines along its node's forward axis. The directional light enabled last is the sun, and only the sun lights
// surfaces; the other kinds mark where a flattened shadow is cast from.
class Light : public Listed<Light> {
public:
    LightType Type() const { return _lightType; }
    void SetType(LightType type) { _lightType = type; }
    bool CastsShadows() const { return _shadows; }
    void SetCastsShadows(bool shadows) { _shadows = shadows; }

    void Describe(Lighting& lighting) const;

    STORED_FIELDS(_lightType, _color, _intensity, _shadows, _shadowStrength, _shadowArea)

private:
    LightType _lightType = LightType::Directional;
    Color _color{1, 0.96f, 0.9f};
    float _intensity = 0.8f;
    bool _shadows = true;
    float _shadowStrength = 0.9f;
    Vector3 _shadowArea{60, 12, 60};  // a box around the node; the smaller, the sharper the shadows
};

// The sky, the light that comes from it, and the fog. The one enabled last holds.
class Atmosphere : public Listed<Atmosphere> {
public:
    Atmosphere();

    void Describe(Lighting& lighting) const;

    STORED_FIELDS(_zenith, _horizon, _ground, _stars, _ambientSky, _ambientGround, _rim, _fog, _fogStart, _fogEnd)

private:
    Color _zenith;
    Color _horizon;
    Color _ground;
    float _stars;
    Color _ambientSky;
    Color _ambientGround;
    Color _rim;  // on the edges of glossy things
    Color _fog;  // alpha: how much it hides at its thickest
    float _fogStart;
    float _fogEnd;
};

// What the enabled lights and atmospheres come to.
Lighting CurrentLighting();

}
