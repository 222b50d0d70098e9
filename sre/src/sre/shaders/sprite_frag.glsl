#version 330
out vec4 fragColor;
in vec2 vUV;
in vec4 vColor;

uniform sampler2D tex;

#pragma include "sre_utils_incl.glsl"

void main(void) {
    fragColor = vColor * toLinear(texture(tex, vUV));
    fragColor = toOutput(fragColor);
}
