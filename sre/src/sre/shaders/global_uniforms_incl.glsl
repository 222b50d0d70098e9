// Per-pass uniforms: one std140 block filled by the render pass (binding point 1); plain
// uniforms on GLSL ES 1.00, which has no blocks.
#if __VERSION__ > 100
layout(std140) uniform g_global_uniforms {
    mat4 g_view;
    mat4 g_projection;
    vec4 g_viewport;
    vec4 g_cameraPos;
    vec4 g_ambientLight;
    vec4 g_lightColorRange[SI_LIGHTS];
    vec4 g_lightPosType[SI_LIGHTS];
};
#else
uniform mat4 g_view;
uniform mat4 g_projection;
uniform vec4 g_viewport;
uniform vec4 g_cameraPos;
uniform vec4 g_ambientLight;
uniform vec4 g_lightColorRange[SI_LIGHTS];
uniform vec4 g_lightPosType[SI_LIGHTS];
#endif

// Per-draw uniforms.
uniform mat4 g_model;
uniform mat3 g_model_it;
uniform mat3 g_model_view_it;
