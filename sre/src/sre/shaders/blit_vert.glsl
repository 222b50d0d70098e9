#version 330
in vec3 position;
in vec3 normal;
in vec4 uv;
out vec2 vUV;

// The model matrix maps the quad straight to clip space.
uniform mat4 g_model;

void main(void) {
    gl_Position = g_model * vec4(position, 1.0);
    vUV = uv.xy;
}
