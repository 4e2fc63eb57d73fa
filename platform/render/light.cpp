/*
 * Gathers the enabled lights and atmospheres into one Lighting. CurrentLighting starts from the
 * defaults, and each Describe overwrites just the fields of its own kind, so whatever no component
 * sets keeps its usual value.
 */
#include "platform/render/light.h"

#include "platform/assets/registry.h"
#include "platform/render/property_block.h"
#include "platform/render/scene_picture.h"

namespace Engine {

REGISTER_TYPE(Light)
REGISTER_TYPE(Atmosphere)

void Light::Describe(Lighting& lighting) const {
    Vector3 center = GetTransform().Position();
    lighting.ToSun = -GetTransform().Forward();
    lighting.SunColor = ToVector(_color);
    lighting.SunIntensity = _intensity;
    lighting.ShadowStrength = _shadowStrength;
    // An empty box is how shadows are switched off: the drawing code tests for it. A node at x 10
    // with an area 60 wide covers -20 to 40.
    lighting.ShadowArea = _shadows ? Extent{center - _shadowArea / 2.0f, center + _shadowArea / 2.0f} : Extent{};
}

Atmosphere::Atmosphere() {
    // Taking the start values from Lighting keeps them in one place.
    const Lighting usual;
    _zenith = ToColor({usual.SkyZenith, 1});
    _horizon = ToColor({usual.SkyHorizon, 1});
    _ground = ToColor({usual.SkyGround, 1});
    _stars = usual.Stars;
    _ambientSky = ToColor({usual.AmbientSky, 1});
    _ambientGround = ToColor({usual.AmbientGround, 1});
    _rim = ToColor({usual.Rim, 1});
    _fog = ToColor(usual.Fog);
    _fogStart = usual.FogStart;
    _fogEnd = usual.FogEnd;
}

void Atmosphere::Describe(Lighting& lighting) const {
    lighting.SkyZenith = ToVector(_zenith);
    lighting.SkyHorizon = ToVector(_horizon);
    lighting.SkyGround = ToVector(_ground);
    lighting.Stars = _stars;
    lighting.AmbientSky = ToVector(_ambientSky);
    lighting.AmbientGround = ToVector(_ambientGround);
    lighting.Rim = ToVector(_rim);
    lighting.Fog = ToVector(_fog);
    lighting.FogStart = _fogStart;
    lighting.FogEnd = _fogEnd;
}

Lighting CurrentLighting() {
    Lighting lighting;
    for (const Light* light : Light::AllEnabled()) {
        // Later suns overwrite earlier ones field by field; nothing is added up.
        if (light->Type() == LightType::Directional) light->Describe(lighting);
    }
    if (!Atmosphere::AllEnabled().empty()) Atmosphere::AllEnabled().back()->Describe(lighting);
    return lighting;
}

}
