#ifdef SI_VERTEX
mat3 computeTBN(mat3 model_it, vec3 normal, vec4 tangent) {
    vec3 wsNormal = normalize(model_it * normal);
    vec3 wsTangent = normalize(model_it * tangent.xyz);
    vec3 wsBitangent = cross(wsNormal, wsTangent) * tangent.w;
    return mat3(wsTangent, wsBitangent, wsNormal);
}
#endif

#ifdef SI_FRAGMENT
// The unit world-space normal of the fragment.
vec3 getNormal() {
#ifdef S_NORMALMAP
#ifdef S_TANGENTS
    mat3 tbn = vTBN;
#else
    // Tangent frame from screen-space derivatives of position and texture coordinates.
    vec3 posDx = dFdx(vWsPos);
    vec3 posDy = dFdy(vWsPos);
    vec3 texDx = dFdx(vec3(vUV, 0.0));
    vec3 texDy = dFdy(vec3(vUV, 0.0));
    vec3 t = (texDy.t * posDx - texDx.t * posDy) / (texDx.s * texDy.t - texDy.s * texDx.t);
    vec3 ng = normalize(vNormal);
    t = normalize(t - ng * dot(ng, t));
    vec3 b = normalize(cross(ng, t));
    mat3 tbn = mat3(t, b, ng);
#endif
    vec3 n = texture(normalTex, vUV).rgb;
    n = normalize(tbn * ((2.0 * n - 1.0) * vec3(normalScale, normalScale, 1.0)));
#else
    vec3 n = normalize(vNormal);
#endif
#ifdef S_TWO_SIDED
    if (!gl_FrontFacing) {
        n = -n;
    }
#endif
    return n;
}
#endif
