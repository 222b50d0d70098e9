/*
 * Stores the uniform values of a material and uploads them to OpenGL when the material is bound.
 * Values are kept in one map per value type, keyed by uniform location, and the named setters and
 * getters ask the shader to turn a name into that location. Choosing a shader fills the maps with
 * defaults and then carries over old values whose uniforms match in the new one. Binding first
 * checks whether the shader's uniform list has been replaced, since stored locations belong to one
 * particular list.
 */
#include "sre/Material.h"

#include <glm/gtc/type_ptr.hpp>

#include "sre/Log.h"
#include "sre/Texture.h"

namespace sre {

void UniformValueSet::set(int location, std::shared_ptr<Texture> value) {
    textureValues[location] = std::move(value);
}

void UniformValueSet::set(int location, glm::vec4 value) {
    vec4Values[location] = value;
}

void UniformValueSet::set(int location, glm::mat4 value) {
    mat4Values[location] = value;
}

void UniformValueSet::set(int location, float value) {
    floatValues[location] = value;
}

void UniformValueSet::set(int location, std::shared_ptr<std::vector<glm::mat3>> value) {
    mat3ArrayValues[location] = std::move(value);
}

void UniformValueSet::set(int location, std::shared_ptr<std::vector<glm::mat4>> value) {
    mat4ArrayValues[location] = std::move(value);
}

void UniformValueSet::set(int location, Color value) {
    // Colours share the vec4 map but are converted to linear first, so a vec4 written directly to
    // the same location is taken as already linear.
    vec4Values[location] = value.toLinear();
}

void UniformValueSet::clear() {
    textureValues.clear();
    vec4Values.clear();
    mat4Values.clear();
    mat4ArrayValues.clear();
    mat3ArrayValues.clear();
    floatValues.clear();
}

void UniformValueSet::bind() {
    // Texture units are handed out from 0 in map order on each bind, so a texture's unit can
    // change when entries are added or removed.
    int unit = 0;
    for (const auto& [location, texture] : textureValues) {
        // An empty texture entry samples the default white texture.
        const std::shared_ptr<Texture> bound = texture ? texture : Texture::getWhiteTexture();
        // The unit must be made active before glBindTexture, which binds to whichever unit is
        // active at that moment.
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(bound->isCubemap() ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D,
                      bound->getNativeTextureId());
        // A sampler uniform takes the number of the texture unit, not the texture id.
        glUniform1i(location, unit);
        unit++;
    }
    for (const auto& [location, value] : vec4Values) {
        glUniform4fv(location, 1, glm::value_ptr(value));
    }
    for (const auto& [location, value] : mat4Values) {
        glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
    }
    for (const auto& [location, value] : floatValues) glUniform1f(location, value);
    for (const auto& [location, values] : mat3ArrayValues) {
        // A null array is the default from storeDefault. Skipping it leaves the uniform in the
        // shader program as it was.
        if (values) {
            glUniformMatrix3fv(location, static_cast<GLsizei>(values->size()), GL_FALSE,
                               glm::value_ptr((*values)[0]));
        }
    }
    for (const auto& [location, values] : mat4ArrayValues) {
        if (values) {
            // The element count comes from the vector, so one call uploads the whole array
            // starting at this location.
            glUniformMatrix4fv(location, static_cast<GLsizei>(values->size()), GL_FALSE,
                               glm::value_ptr((*values)[0]));
        }
    }
}

Material::Material(std::shared_ptr<Shader> shader) {
    // The shader must not be null, because setShader reads its uniform list at once.
    setShader(std::move(shader));
    name = "Undefined material";
}

namespace {

void reportUnsupported(const Uniform& uniform) {
    SRE_LOG_ERROR(
        "'%s' Unsupported uniform type: %i. Only Vec4, Texture, TextureCube and Float is "
        "supported.",
        uniform.name.c_str(), static_cast<int>(uniform.type));
}

// When the source has no entry, the target is left alone and keeps the default that storeDefault
// put there.
template <typename Map>
void copyEntry(const Map& from, int fromLocation, Map& to, int toLocation) {
    auto found = from.find(fromLocation);
    if (found != from.end()) to[toLocation] = found->second;
}

}  // namespace

// Gives a uniform a starting value in the map that bind will read for its type. Textures get a
// real default texture, so sampling works before the caller sets one.
void Material::storeDefault(const Uniform& uniform, UniformValueSet& values) {
    switch (uniform.type) {
        case UniformType::Float:
            values.floatValues[uniform.id] = 0.0f;
            return;
        case UniformType::Mat3:
            // Mat3 uniforms are held as arrays whatever their size. Null means that nothing has
            // been set yet.
            values.mat3ArrayValues[uniform.id] = nullptr;
            return;
        case UniformType::Mat4:
        case UniformType::Mat4Array:
            // The size decides the map, not the type alone: arraySize 1 is stored as a single
            // identity matrix, while arraySize 20 becomes a null array entry. carryOver has to use
            // the same limit, or it would look in the wrong map.
            if (uniform.arraySize < 2) {
                values.mat4Values[uniform.id] = glm::mat4(1.0f);
            } else {
                values.mat4ArrayValues[uniform.id] = nullptr;
            }
            return;
        case UniformType::Vec4:
            values.vec4Values[uniform.id] = glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);
            return;
        case UniformType::Texture:
            values.textureValues[uniform.id] = Texture::getWhiteTexture();
            return;
        case UniformType::TextureCube:
            values.textureValues[uniform.id] = Texture::getDefaultCubemapTexture();
            return;
        default:
            reportUnsupported(uniform);
    }
}

// Copies one value from the current set into the set being built. The two uniforms may have
// different locations, so the value is read under from.id and written under to.id.
void Material::carryOver(const Uniform& from, const Uniform& to, UniformValueSet& values) const {
    const UniformValueSet& old = uniformValues;
    switch (to.type) {
        case UniformType::Float:
            copyEntry(old.floatValues, from.id, values.floatValues, to.id);
            return;
        case UniformType::Mat3:
            copyEntry(old.mat3ArrayValues, from.id, values.mat3ArrayValues, to.id);
            return;
        case UniformType::Mat4:
        case UniformType::Mat4Array:
            if (to.arraySize < 2) {
                copyEntry(old.mat4Values, from.id, values.mat4Values, to.id);
            } else {
                copyEntry(old.mat4ArrayValues, from.id, values.mat4ArrayValues, to.id);
            }
            return;
        case UniformType::Vec4:
            copyEntry(old.vec4Values, from.id, values.vec4Values, to.id);
            return;
        case UniformType::Texture:
        case UniformType::TextureCube:
            copyEntry(old.textureValues, from.id, values.textureValues, to.id);
            return;
        default:
            reportUnsupported(to);
    }
}

void Material::setShader(std::shared_ptr<Shader> newShader) {
    shader = std::move(newShader);
    // Built apart from uniformValues because carryOver still reads the old values from there.
    // Writing in place could overwrite a location before its old value was copied.
    UniformValueSet values;
    const std::shared_ptr<std::vector<Uniform>> newUniforms = shader->uniforms;
    if (newUniforms) {
        // Defaults go in first, so uniforms without a counterpart in the old shader still have a
        // value.
        for (const Uniform& uniform : *newUniforms) storeDefault(uniform, values);
        // Null during construction, when there are no earlier values to keep.
        if (shaderUniforms) {
            for (const Uniform& from : *shaderUniforms) {
                for (const Uniform& to : *newUniforms) {
                    // Name, type and array size must all agree. If "color" was a Vec4 at location
                    // 3 and is now a Vec4 at location 5, its value moves from 3 to 5; if it is now
                    // a Float, it starts again at 0.
                    if (from.type == to.type && from.arraySize == to.arraySize &&
                        from.name == to.name) {
                        carryOver(from, to, values);
                    }
                }
            }
        }
    }
    uniformValues = std::move(values);
    // Remembered so that bind can tell when the shader has swapped its list for another. Holding
    // the shared pointer also keeps the old list alive for matching names later.
    shaderUniforms = newUniforms;
}

void Material::bind() {
    // Compares pointers, not contents: a new list object means that locations may have moved.
    // Passing the same shader again rebuilds the maps and keeps the matching values. This has to
    // come before the upload, which uses the stored locations.
    if (shader->uniforms != shaderUniforms) setShader(shader);
    uniformValues.bind();
}

bool Material::set(const std::string& uniformName, glm::vec4 value) {
    // The argument's C++ type selects the overload and with it the map. Nothing is sent to OpenGL
    // until bind.
    uniformValues.set(shader->getUniform(uniformName).id, value);
    return true;
}

bool Material::set(const std::string& uniformName, float value) {
    uniformValues.set(shader->getUniform(uniformName).id, value);
    return true;
}

bool Material::set(const std::string& uniformName, glm::mat4 value) {
    uniformValues.set(shader->getUniform(uniformName).id, value);
    return true;
}

bool Material::set(const std::string& uniformName, std::shared_ptr<Texture> value) {
    uniformValues.set(shader->getUniform(uniformName).id, std::move(value));
    return true;
}

bool Material::set(const std::string& uniformName, std::shared_ptr<std::vector<glm::mat3>> value) {
    uniformValues.set(shader->getUniform(uniformName).id, std::move(value));
    return true;
}

bool Material::set(const std::string& uniformName, std::shared_ptr<std::vector<glm::mat4>> value) {
    uniformValues.set(shader->getUniform(uniformName).id, std::move(value));
    return true;
}

bool Material::set(const std::string& uniformName, Color value) {
    uniformValues.set(shader->getUniform(uniformName).id, value);
    return true;
}

template <>
glm::vec4 Material::get(const std::string& uniformName) {
    const Uniform uniform = shader->getUniform(uniformName);
    // The type check avoids reading a vec4 for a uniform of another kind; such a name gives the
    // zero vector, as does a location with no entry.
    if (uniform.type == UniformType::Vec4) {
        auto found = uniformValues.vec4Values.find(uniform.id);
        if (found != uniformValues.vec4Values.end()) return found->second;
    }
    return glm::vec4(0, 0, 0, 0);
}

// A missing colour reads as (0, 0, 0, 0), which the conversion keeps.
template <>
Color Material::get(const std::string& uniformName) {
    // Colours are stored in linear form, so reading one converts it back to match what set(Color)
    // was given.
    return Color::fromLinear(get<glm::vec4>(uniformName));
}

template <>
std::shared_ptr<Texture> Material::get(const std::string& uniformName) {
    const Uniform uniform = shader->getUniform(uniformName);
    // Both texture kinds share one map. Null is returned for a uniform of another type, and also
    // when null was stored, in which case bind uses the white texture.
    if (uniform.type == UniformType::Texture || uniform.type == UniformType::TextureCube) {
        auto found = uniformValues.textureValues.find(uniform.id);
        if (found != uniformValues.textureValues.end()) return found->second;
    }
    return nullptr;
}

Color Material::getColor() {
    return get<Color>("color");
}

bool Material::setColor(const Color& color) {
    return set("color", color);
}

Color Material::getSpecularity() {
    return get<Color>("specularity");
}

bool Material::setSpecularity(Color specularity) {
    return set("specularity", specularity);
}

std::shared_ptr<Texture> Material::getTexture() {
    return get<std::shared_ptr<Texture>>("tex");
}

bool Material::setTexture(std::shared_ptr<Texture> texture) {
    return set("tex", std::move(texture));
}

glm::vec2 Material::getMetallicRoughness() {
    const glm::vec4 value = get<glm::vec4>("metallicRoughness");
    // The pair occupies x and y of a vec4 uniform; the setter fills z and w with 0.
    return glm::vec2(value.x, value.y);
}

bool Material::setMetallicRoughness(glm::vec2 metallicRoughness) {
    return set("metallicRoughness", glm::vec4(metallicRoughness, 0.0f, 0.0f));
}

std::shared_ptr<Texture> Material::getMetallicRoughnessTexture() {
    return get<std::shared_ptr<Texture>>("mrTex");
}

bool Material::setMetallicRoughnessTexture(std::shared_ptr<Texture> texture) {
    return set("mrTex", std::move(texture));
}

}  // namespace sre
