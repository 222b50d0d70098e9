// Colour-space helpers: the manual gamma steps are skipped where the sampler decodes sRGB and
// where the framebuffer encodes it.
vec4 toLinear(vec4 col) {
#ifndef SI_TEX_SAMPLER_SRGB
    return vec4(pow(col.rgb, vec3(2.2)), col.a);
#else
    return col;
#endif
}

vec4 toOutput(vec4 colorLinear) {
#ifndef SI_FRAMEBUFFER_SRGB
    return vec4(pow(colorLinear.rgb, vec3(1.0 / 2.2)), colorLinear.a);
#else
    return colorLinear;
#endif
}

vec4 toOutput(vec3 colorLinear, float alpha) {
    return toOutput(vec4(colorLinear, alpha));
}
