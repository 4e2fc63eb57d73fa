// Recoloured things. A piece with a cell reads its colours from its group's block of each layer texture; the others
// keep their own. A piece lies inside one cell, so the maps are read for each vertex.
#pragma shader Quarnwell/DefaultLit
#pragma default _ClippingTextureScale 1
#include "surface.glsl"

#ifdef _AlphaClippingEnabled
VARYING vec3 vClipping;  // xy: place in the clipping texture, z: alpha
#endif

#ifdef VERTEX
uniform sampler2D _BaseMap;
uniform sampler2D _AlphaMap;
uniform sampler2D _EmissionMap;
uniform sampler2D _PannerMap;
uniform vec4 _BaseMap_ST;
uniform vec4 _AlphaMap_ST;
uniform vec4 _EmissionMap_ST;
uniform vec4 _PannerMap_ST;
uniform float _ClippingTextureScale;
uniform float _Time;

vec4 Cell(sampler2D map, vec4 tiling) { return textureLod(map, aUv * tiling.xy + tiling.zw, 0.0); }

void main() {
    float tint = aSurface.y;
    vec3 color = mix(aColor.rgb, aColor.rgb * Cell(_BaseMap, _BaseMap_ST).rgb, tint);
    vec3 emission = mix(aColor.rgb, aColor.rgb * Cell(_EmissionMap, _EmissionMap_ST).rgb, tint);
    // A lamp is never darker than its paint, whatever alpha its colour was given.
    vec3 glowColor = max(emission, color);
    float glow = aSurface.x;
#ifdef _PannerAnimationSupport
    vec3 speed = Cell(_PannerMap, _PannerMap_ST).rgb * tint;
    glow *= 0.75 + 0.25 * cos(dot(aPosition - _Time, speed) * 6.2832);
#endif
    LightSurface(color, glowColor, glow);
#ifdef _AlphaClippingEnabled
    vClipping = vec3((aPosition.xy + aPosition.z) * _ClippingTextureScale,
                     mix(1.0, Cell(_AlphaMap, _AlphaMap_ST).a, tint));
#endif
}
#else
uniform sampler2D _ClippingTexture;
uniform float _ClippingThreshold;

void main() {
#ifdef _AlphaClippingEnabled
    if (vClipping.z - (1.0 - texture(_ClippingTexture, vClipping.xy).r) < _ClippingThreshold) discard;
#endif
    oColor = ShadeSurface(vec3(1.0));
}
#endif
