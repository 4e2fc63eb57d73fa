// Takes a mesh's vertices to the world and on to the screen. A jointed mesh has one 3x4 matrix for each joint.
uniform mat4 _ViewProjection;
uniform vec4 _CameraPosition;

#ifdef JOINTED
uniform vec4 _Joints[96];

vec3 ToWorld(vec4 local) {
    int row = int(aJoint) * 3;
    return vec3(dot(_Joints[row], local), dot(_Joints[row + 1], local), dot(_Joints[row + 2], local));
}
#else
uniform mat4 _Model;

vec3 ToWorld(vec4 local) { return (_Model * local).xyz; }
#endif

vec3 WorldPosition() { return ToWorld(vec4(aPosition, 1.0)); }
vec3 WorldNormal() { return normalize(ToWorld(vec4(aNormal, 0.0))); }
vec4 ToClip(vec3 world) { return _ViewProjection * vec4(world, 1.0); }
