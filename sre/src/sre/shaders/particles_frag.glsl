#version 330
out vec4 fragColor;
in mat3 vUVMat;
in vec4 vColor;
in vec3 uvSize;

uniform sampler2D tex;

#pragma include "sre_utils_incl.glsl"

void main(void) {
    vec2 uv = (vUVMat * vec3(gl_PointCoord, 1.0)).xy;
    if (uv.x < uvSize.x || uv.y < uvSize.y || uv.x > uvSize.x + uvSize.z ||
        uv.y > uvSize.y + uvSize.z) {
        discard;
    }
    fragColor = vColor * toLinear(texture(tex, uv));
    fragColor = toOutput(fragColor);
}
