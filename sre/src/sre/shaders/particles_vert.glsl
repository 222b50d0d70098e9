#version 330
in vec3 position;
in float particleSize;
in vec4 uv;
in vec4 vertex_color;
out mat3 vUVMat;
out vec4 vColor;
out vec3 uvSize;

#pragma include "global_uniforms_incl.glsl"

mat3 translate(vec2 p) {
    return mat3(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, p.x, p.y, 1.0);
}

mat3 rotate(float rad) {
    float c = cos(rad);
    float s = sin(rad);
    return mat3(c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0);
}

mat3 scale(float s) {
    return mat3(s, 0.0, 0.0, 0.0, s, 0.0, 0.0, 0.0, 1.0);
}

void main(void) {
    vec4 eyeSpacePos = g_view * g_model * vec4(position, 1.0);
    gl_Position = g_projection * eyeSpacePos;
    if (g_projection[2][3] != 0.0) {
        gl_PointSize = (g_viewport.y / 600.0) * particleSize * (1.0 / -eyeSpacePos.z);
    } else {
        gl_PointSize = particleSize * (g_viewport.y / 600.0);
    }
    vUVMat = translate(uv.xy) * scale(uv.z) * translate(vec2(0.5, 0.5)) * rotate(uv.w) *
             translate(vec2(-0.5, -0.5));
    vColor = vertex_color;
    uvSize = uv.xyz;
}
