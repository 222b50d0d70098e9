#version 330
out vec4 fragColor;

void main(void) {
#ifdef SI_FBO_DEPTH_ATTACHMENT
    fragColor = vec4(0.0, 0.0, 0.0, 0.0);
#else
    // The depth packed into the four 8-bit colour channels.
    const vec4 bitShift = vec4(256.0 * 256.0 * 256.0, 256.0 * 256.0, 256.0, 1.0);
    const vec4 bitMask = vec4(0.0, 1.0 / 256.0, 1.0 / 256.0, 1.0 / 256.0);
    vec4 res = fract(gl_FragCoord.z * bitShift);
    res -= res.xxyz * bitMask;
    fragColor = res;
#endif
}
