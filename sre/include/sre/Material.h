#pragma once

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sre/Color.h"
#include "sre/Shader.h"

namespace sre {

class Texture;

// Uniform values of a material, keyed by uniform location so that binding needs no lookup.
class UniformValueSet {
  public:
    void set(int location, std::shared_ptr<Texture> value);
    void set(int location, glm::vec4 value);
    void set(int location, glm::mat4 value);
    void set(int location, float value);
    void set(int location, std::shared_ptr<std::vector<glm::mat3>> value);
    void set(int location, std::shared_ptr<std::vector<glm::mat4>> value);
    // Stored as the linear value.
    void set(int location, Color value);
    void clear();
    // Uploads every value to the program in use.
    void bind();

  private:
    std::map<int, std::shared_ptr<Texture>> textureValues;
    std::map<int, glm::vec4> vec4Values;
    std::map<int, glm::mat4> mat4Values;
    std::map<int, std::shared_ptr<std::vector<glm::mat4>>> mat4ArrayValues;
    std::map<int, std::shared_ptr<std::vector<glm::mat3>>> mat3ArrayValues;
    std::map<int, float> floatValues;

    friend class Material;
};

// A shader with values for its uniforms. Made by Shader::createMaterial; a new material holds a
// default for every uniform (white colours, the white texture for samplers).
class Material {
  public:
    Material(const Material&) = default;

    std::shared_ptr<Shader> getShader() { return shader; }
    // Lays the values out for the shader's uniforms, keeping those that still fit.
    void setShader(std::shared_ptr<Shader> shader);

    const std::string& getName() const { return name; }
    void setName(std::string name) { this->name = std::move(name); }

    Color getColor();
    bool setColor(const Color& color);
    Color getSpecularity();
    bool setSpecularity(Color specularity);
    std::shared_ptr<Texture> getTexture();
    bool setTexture(std::shared_ptr<Texture> texture);
    glm::vec2 getMetallicRoughness();
    bool setMetallicRoughness(glm::vec2 metallicRoughness);
    std::shared_ptr<Texture> getMetallicRoughnessTexture();
    bool setMetallicRoughnessTexture(std::shared_ptr<Texture> texture);

    // Stores the value under the uniform's location (-1 for a name the shader lacks); the kind
    // of value is not checked against the uniform's type. Always true.
    bool set(const std::string& uniformName, glm::vec4 value);
    bool set(const std::string& uniformName, float value);
    bool set(const std::string& uniformName, glm::mat4 value);
    bool set(const std::string& uniformName, std::shared_ptr<Texture> value);
    bool set(const std::string& uniformName, std::shared_ptr<std::vector<glm::mat3>> value);
    bool set(const std::string& uniformName, std::shared_ptr<std::vector<glm::mat4>> value);
    bool set(const std::string& uniformName, Color value);

    template <typename T>
    T get(const std::string& uniformName);

  private:
    explicit Material(std::shared_ptr<Shader> shader);

    // Called by the render pass for every draw, after the shader's own bind.
    void bind();
    static void storeDefault(const Uniform& uniform, UniformValueSet& values);
    // Copies the value held for `from` (when there is one) to `to` in the new values.
    void carryOver(const Uniform& from, const Uniform& to, UniformValueSet& values) const;

    std::shared_ptr<std::vector<Uniform>> shaderUniforms;
    std::string name;
    std::shared_ptr<Shader> shader;
    UniformValueSet uniformValues;

    friend class Shader;
    friend class RenderPass;
};

template <>
glm::vec4 Material::get(const std::string& uniformName);
template <>
Color Material::get(const std::string& uniformName);
template <>
std::shared_ptr<Texture> Material::get(const std::string& uniformName);

}  // namespace sre
