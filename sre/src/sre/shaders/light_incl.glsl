uniform vec4 specularity;
#ifdef S_SHADOW
in vec4 vShadowmapCoord;
#ifdef GL_ES
#ifdef GL_FRAGMENT_PRECISION_HIGH
#ifdef SI_FBO_DEPTH_ATTACHMENT
uniform highp sampler2DShadow shadowMap;
#else
uniform highp sampler2D shadowMap;
#endif
#else
#ifdef SI_FBO_DEPTH_ATTACHMENT
uniform mediump sampler2DShadow shadowMap;
#else
uniform mediump sampler2D shadowMap;
#endif
#endif
#else
#ifdef SI_FBO_DEPTH_ATTACHMENT
uniform sampler2DShadow shadowMap;
#else
uniform sampler2D shadowMap;
#endif
#endif
#endif
in vec4 vLightDir[SI_LIGHTS];

float unpackDepth(const in vec4 rgbaDepth) {
    const vec4 bitShift = vec4(1.0 / (256.0 * 256.0 * 256.0), 1.0 / (256.0 * 256.0), 1.0 / 256.0, 1.0);
    return dot(rgbaDepth, bitShift);
}

// 1 lit, 0 shadowed.
float getShadow() {
#ifdef S_SHADOW
#ifdef GL_ES
    if (vShadowmapCoord.x < 0.0 || vShadowmapCoord.y < 0.0 ||
        vShadowmapCoord.x > vShadowmapCoord.w || vShadowmapCoord.y > vShadowmapCoord.w) {
        return 1.0;
    }
#endif
#ifdef SI_FBO_DEPTH_ATTACHMENT
    return textureProj(shadowMap, vShadowmapCoord);
#else
    vec3 coord = vShadowmapCoord.xyz / vShadowmapCoord.w;
    float depth = unpackDepth(texture(shadowMap, coord.xy));
    return depth > coord.z ? 1.0 : 0.0;
#endif
#else
    return 0.0;
#endif
}

// Kind in w: 0 directional, 1 point, anything else no light.
void lightDirectionAndAttenuation(vec4 lightPosType, float lightRange, vec3 pos, bool useShadow,
                                  out vec3 lightDirection, out float attenuation) {
    bool isDirectional = lightPosType.w == 0.0;
    bool isPoint = lightPosType.w == 1.0;
    if (isDirectional) {
        lightDirection = lightPosType.xyz;
        attenuation = 1.0;
#ifdef S_SHADOW
        if (useShadow) {
            attenuation = getShadow();
        }
#endif
    } else if (isPoint) {
        vec3 lightVector = lightPosType.xyz - pos;
        float lightVectorLength = length(lightVector);
        lightDirection = lightVector / lightVectorLength;
        if (lightRange <= 0.0) {
            attenuation = 1.0;
        } else if (lightVectorLength >= lightRange) {
            attenuation = 0.0;
        } else {
            attenuation = pow(1.0 - (lightVectorLength / lightRange), 1.5);
        }
    } else {
        attenuation = 0.0;
        lightDirection = vec3(0.0, 0.0, 0.0);
    }
}

// The two models differ only in the angle the highlight is measured by: Blinn-Phong between the
// normal and the half vector, Phong between the view and the reflected light direction.
vec3 computeLight(vec3 wsPos, vec3 wsCameraPos, vec3 normal, bool blinnPhong,
                  out vec3 specularityOut) {
    specularityOut = vec3(0.0, 0.0, 0.0);
    vec3 lightColor = vec3(0.0, 0.0, 0.0);
    vec3 cam = normalize(wsCameraPos - wsPos);
    for (int i = 0; i < SI_LIGHTS; i++) {
        vec3 lightDirection = vec3(0.0, 0.0, 0.0);
        float att = 0.0;
        lightDirectionAndAttenuation(g_lightPosType[i], g_lightColorRange[i].w, wsPos, i == 0,
                                     lightDirection, att);
        if (att <= 0.0) {
            continue;
        }
        float diffuse = dot(lightDirection, normal);
        if (diffuse > 0.0) {
            lightColor += (att * diffuse) * g_lightColorRange[i].xyz;
        }
        if (specularity.a > 0.0) {
            float highlight = blinnPhong ? dot(normal, normalize(lightDirection + cam))
                                         : dot(cam, reflect(-lightDirection, normal));
            if (highlight > 0.0) {
                float pf = pow(highlight, specularity.a);
                specularityOut += specularity.rgb * pf * att;
            }
        }
    }
    return max(g_ambientLight.xyz, lightColor);
}

vec3 computeLightBlinnPhong(vec3 wsPos, vec3 wsCameraPos, vec3 normal, out vec3 specularityOut) {
    return computeLight(wsPos, wsCameraPos, normal, true, specularityOut);
}

vec3 computeLightPhong(vec3 wsPos, vec3 wsCameraPos, vec3 normal, out vec3 specularityOut) {
    return computeLight(wsPos, wsCameraPos, normal, false, specularityOut);
}
