#pragma once

// The text processing applied to a shader stage before it reaches the compiler: include
// expansion, the define block, translation to GLSL ES, and the scan for specialisation
// constants. Plain text work; the renderer's facts come in as arguments.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sre/Renderer.h"
#include "sre/Shader.h"

namespace sre {

// Pieces between delimiters as std::getline yields them.
std::vector<std::string> split(const std::string& text, char delimiter);

// Replaces each `#pragma include "name"` line by the named resource, one level deep. A missing
// include adds "0:<line> cannot find include file <name>##<stage>" to errors.
std::string insertIncludes(const std::string& source, std::vector<std::string>& errors,
                           uint32_t shaderType);

// Inserts the SI_ and S_ defines after the last #version or #extension line.
std::string insertPreprocessorDefines(const std::string& source,
                                      const std::map<std::string, std::string>& constants,
                                      uint32_t shaderType, int maxSceneLights,
                                      const RendererCapabilities& capabilities);

// Every "S_" name in the raw texts of the stage resources (their includes are not scanned).
std::set<std::string> scanSpecializationConstants(
    const std::map<ShaderType, std::string>& shaderSources);

}  // namespace sre
