#version 330
out vec4 fragColor;
in vec3 vUV;
in vec3 vLightDirection;

uniform vec4 skyColor;
uniform vec4 horizonColor;
uniform vec4 groundColor;
uniform float skyPow;
uniform float sunIntensity;
uniform float groundPow;

#pragma include "sre_utils_incl.glsl"

void main(void) {
    vec3 dir = vUV;
    if (dir.y > 0.0) {
        fragColor = mix(horizonColor, skyColor, pow(dir.y, skyPow));
        float sun = max(0.0, dot(dir, vLightDirection));
        fragColor.rgb += sun * sun * sunIntensity;
    } else {
        fragColor = mix(horizonColor, groundColor, pow(-dir.y, groundPow));
    }
    fragColor = toOutput(fragColor);
}
