#version 330
#extension GL_EXT_shader_texture_lod : enable
#extension GL_OES_standard_derivatives : enable
// Metallic-roughness shading of the glTF 2.0 reference: Schlick Fresnel, Smith-GGX geometric
// occlusion, Trowbridge-Reitz (GGX) distribution and Lambertian diffuse.
out vec4 fragColor;
#if defined(S_TANGENTS) && defined(S_NORMALMAP)
in mat3 vTBN;
#else
in vec3 vNormal;
#endif
in vec2 vUV;
in vec3 vWsPos;
#ifdef S_VERTEX_COLOR
in vec4 vColor;
#endif

uniform vec4 color;
uniform vec4 metallicRoughness;
uniform sampler2D tex;
#ifdef S_METALROUGHNESSMAP
uniform sampler2D mrTex;
#endif
#ifdef S_NORMALMAP
uniform sampler2D normalTex;
uniform float normalScale;
#endif
#ifdef S_EMISSIVEMAP
uniform sampler2D emissiveTex;
uniform vec4 emissiveFactor;
#endif
#ifdef S_OCCLUSIONMAP
uniform sampler2D occlusionTex;
uniform float occlusionStrength;
#endif

#pragma include "global_uniforms_incl.glsl"
#pragma include "normalmap_incl.glsl"
#pragma include "light_incl.glsl"
#pragma include "sre_utils_incl.glsl"

const float M_PI = 3.141592653589793;
const float c_MinRoughness = 0.04;

vec3 specularReflection(vec3 reflectance0, vec3 reflectance90, float VdotH) {
    return reflectance0 + (reflectance90 - reflectance0) * pow(clamp(1.0 - VdotH, 0.0, 1.0), 5.0);
}

float geometricOcclusion1(float alphaRoughness, float x) {
    float a2 = alphaRoughness * alphaRoughness;
    return 2.0 * x / (x + sqrt(a2 + (1.0 - a2) * (x * x)));
}

float microfacetDistribution(float alphaRoughness, float NdotH) {
    float roughnessSq = alphaRoughness * alphaRoughness;
    float f = (NdotH * roughnessSq - NdotH) * NdotH + 1.0;
    return roughnessSq / (M_PI * f * f);
}

void main(void) {
    float perceptualRoughness = metallicRoughness.y;
    float metallic = metallicRoughness.x;
#ifdef S_METALROUGHNESSMAP
    vec4 mrSample = texture(mrTex, vUV);
    perceptualRoughness = mrSample.g * perceptualRoughness;
    metallic = mrSample.b * metallic;
#endif
    perceptualRoughness = clamp(perceptualRoughness, c_MinRoughness, 1.0);
    metallic = clamp(metallic, 0.0, 1.0);
    float alphaRoughness = perceptualRoughness * perceptualRoughness;

#ifdef S_NO_BASECOLORMAP
    vec4 baseColor = color;
#else
    vec4 baseColor = toLinear(texture(tex, vUV)) * color;
#endif
#ifdef S_VERTEX_COLOR
    baseColor = baseColor * vColor;
#endif

    vec3 f0 = vec3(0.04);
    vec3 diffuseColor = baseColor.rgb * (vec3(1.0) - f0) * (1.0 - metallic);
    vec3 specularColor = mix(f0, baseColor.rgb, metallic);
    float reflectance = max(max(specularColor.r, specularColor.g), specularColor.b);
    float reflectance90 = clamp(reflectance * 25.0, 0.0, 1.0);
    vec3 specularEnvironmentR0 = specularColor.rgb;
    vec3 specularEnvironmentR90 = vec3(1.0, 1.0, 1.0) * reflectance90;

    vec3 color = baseColor.rgb * g_ambientLight.rgb;
    vec3 n = getNormal();
    vec3 v = normalize(g_cameraPos.xyz - vWsPos);

    for (int i = 0; i < SI_LIGHTS; i++) {
        vec3 l = vec3(0.0, 0.0, 0.0);
        float attenuation = 0.0;
        lightDirectionAndAttenuation(g_lightPosType[i], g_lightColorRange[i].w, vWsPos, i == 0, l,
                                     attenuation);
        if (attenuation <= 0.0) {
            continue;
        }
        vec3 h = normalize(l + v);
        float NdotL = clamp(dot(n, l), 0.0001, 1.0);
        float NdotV = abs(dot(n, v)) + 0.0001;
        float NdotH = clamp(dot(n, h), 0.0, 1.0);
        float VdotH = clamp(dot(v, h), 0.0, 1.0);

        vec3 F = specularReflection(specularEnvironmentR0, specularEnvironmentR90, VdotH);
        float G = geometricOcclusion1(alphaRoughness, NdotL) *
                  geometricOcclusion1(alphaRoughness, NdotV);
        float D = microfacetDistribution(alphaRoughness, NdotH);

        vec3 diffuseContrib = (1.0 - F) * (diffuseColor / M_PI);
        vec3 specContrib = F * G * D / (4.0 * NdotL * NdotV);
        color += attenuation * NdotL * g_lightColorRange[i].rgb * (diffuseContrib + specContrib);
    }

#ifdef S_OCCLUSIONMAP
    float ao = texture(occlusionTex, vUV).r;
    color = mix(color, color * ao, occlusionStrength);
#endif
#ifdef S_EMISSIVEMAP
    vec3 emissive = toLinear(texture(emissiveTex, vUV)).rgb * emissiveFactor.xyz;
    color += emissive;
#endif
    fragColor = toOutput(color, baseColor.a);
}
