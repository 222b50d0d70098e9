#version 330
in vec3 position;
out vec3 vUV;

#pragma include "global_uniforms_incl.glsl"

void main(void) {
    // Rotation only; the model matrix carries the projection with an infinite far plane.
    vec4 eyespacePos = g_view * vec4(position, 0.0);
    eyespacePos.w = 1.0;
    gl_Position = g_model * eyespacePos;
    vUV = position;
}
