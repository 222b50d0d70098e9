#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sre/Resource.h"
#include "sre/Shader.h"

// The names under which shaderFromMemory keeps its stage texts in the resource store's memory; a
// test that rebuilds the shader sets new texts under them. Tests reset the store afterwards.
inline const std::string kMemoryVertex = "test_vert.glsl";
inline const std::string kMemoryFragment = "test_frag.glsl";

// A shader built from two stage texts held in the resource store's memory.
inline std::shared_ptr<sre::Shader> shaderFromMemory(const std::string& vertex,
                                                     const std::string& fragment,
                                                     std::vector<std::string>& errors) {
    sre::TextResourceStore::set(kMemoryVertex, vertex);
    sre::TextResourceStore::set(kMemoryFragment, fragment);
    return sre::Shader::create()
        .withSourceResource(kMemoryVertex, sre::ShaderType::Vertex)
        .withSourceResource(kMemoryFragment, sre::ShaderType::Fragment)
        .build(errors);
}

inline std::shared_ptr<sre::Shader> shaderFromMemory(const std::string& vertex,
                                                     const std::string& fragment) {
    std::vector<std::string> errors;
    return shaderFromMemory(vertex, fragment, errors);
}
