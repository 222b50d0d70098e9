/*
 * Turns shader text as written into text for a GLSL compiler. It pastes in included files, adds a
 * block of defines for the stage, the caller's constants and the renderer's capabilities, and
 * rewrites desktop GLSL into GLSL ES. Each of these steps takes a source string and returns a new
 * one, with no results kept between calls. Several of them emit #line directives, which set the
 * line numbers a compiler reports. A separate scan collects the constant names that shader files
 * mention.
 */
#include "sre/ShaderSource.h"

#include <algorithm>
#include <regex>
#include <sstream>

#include "sre/Log.h"
#include "sre/Resource.h"

namespace sre {

// Empty pieces between delimiters are kept, but a delimiter at the very end adds none: "a\n\nb\n"
// gives "a", "" and "b". Empty text gives an empty list.
std::vector<std::string> split(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    std::istringstream stream(text);
    std::string piece;
    while (std::getline(stream, piece, delimiter)) pieces.push_back(piece);
    return pieces;
}

std::string insertIncludes(const std::string& source, std::vector<std::string>& errors,
                           uint32_t shaderType) {
    // Without an include the text comes back byte for byte; otherwise it is rebuilt line by line
    // and ends in a newline even if the source did not.
    if (source.find("#pragma include") == std::string::npos) return source;
    static const std::regex includePattern(R"re(#pragma\s+include\s+"([^"]*)")re");
    std::ostringstream result;
    int lineNumber = 1;
    int includeCount = 0;
    for (const std::string& line : split(source, '\n')) {
        std::smatch match;
        if (std::regex_search(line, match, includePattern)) {
            const std::string includeName = match[1].str();
            // The loaded text is pasted as it is and not searched again, so an include inside an
            // include is not expanded here. An empty file counts as missing.
            const std::string included =
                TextResourceStore::loadText(includeName, ResourceSource::All);
            if (included.empty()) {
                errors.push_back("0:" + std::to_string(lineNumber) + " cannot find include file " +
                                 includeName + "##" + std::to_string(shaderType));
                result << line << "\n";
            } else {
                // Included lines are numbered from c * 10000 + 1, so a compiler message can be
                // traced to the include.
                ++includeCount;
                // The first include starts at 10001 and the second at 20001, so the ranges stay
                // apart while an include has at most 10000 lines.
                result << "#line " << (includeCount * 10000 + 1) << "\n"
                       << included << "\n"
                       << "#line " << lineNumber << "\n";
            }
        } else {
            result << line << "\n";
        }
        ++lineNumber;
    }
    return result.str();
}

std::string insertPreprocessorDefines(const std::string& source,
                                      const std::map<std::string, std::string>& constants,
                                      uint32_t shaderType, int maxSceneLights,
                                      const RendererCapabilities& capabilities) {
    std::string block = "#define SI_LIGHTS " + std::to_string(maxSceneLights) + "\n";
    switch (shaderType) {
        case GL_FRAGMENT_SHADER:
            block += "#define SI_FRAGMENT 1\n";
            break;
        case GL_VERTEX_SHADER:
            block += "#define SI_VERTEX 1\n";
            break;
        case GL_GEOMETRY_SHADER:
            block += "#define SI_GEOMETRY 1\n";
            break;
        case GL_TESS_EVALUATION_SHADER:
            block += "#define SI_TESS_EVAL 1\n";
            break;
        case GL_TESS_CONTROL_SHADER:
            block += "#define SI_TESS_CTRL 1\n";
            break;
        default:
            SRE_LOG_WARNING("Unknown shader type");
            break;
    }
    for (const auto& [constantName, value] : constants) {
        block += "#define " + constantName + " " + value + "\n";
    }
    if (capabilities.framebufferSrgb) block += "#define SI_FRAMEBUFFER_SRGB 1\n";
    if (capabilities.textureSamplerSrgb) block += "#define SI_TEX_SAMPLER_SRGB 1\n";
    if (capabilities.fboDepthAttachment) block += "#define SI_FBO_DEPTH_ATTACHMENT 1\n";

    // A #version directive has to come before the defines, so the block goes after whichever of
    // the last #version and the last #extension stands later.
    const std::size_t versionPos = source.rfind("#version");
    const std::size_t extensionPos = source.rfind("#extension");
    if (versionPos == std::string::npos && extensionPos == std::string::npos) {
        return block + "#line 1\n" + source;
    }
    std::size_t directivePos = versionPos;
    if (directivePos == std::string::npos ||
        (extensionPos != std::string::npos && extensionPos > directivePos)) {
        directivePos = extensionPos;
    }
    const std::size_t lineEnd = source.find('\n', directivePos);
    if (lineEnd == std::string::npos) {
        // The directive is the last line: the block simply follows it.
        return source + "\n" + block;
    }
    // The line after the block keeps its number in the unprocessed text.
    const auto linesUpToDirective = std::count(source.begin(), source.begin() + lineEnd + 1, '\n');
    return source.substr(0, lineEnd + 1) + block + "#line " +
           std::to_string(linesUpToDirective + 1) + "\n" + source.substr(lineEnd + 1);
}

std::string Shader::translateToGLSLES(std::string source, bool vertexShader, int version) {
    const std::string versionLine =
        "#version " + std::to_string(version) + (version > 100 ? " es" : "");
    const std::size_t desktopVersion = source.find("#version 330");
    if (desktopVersion != std::string::npos) {
        source.replace(desktopVersion, std::string("#version 330").size(), versionLine);
    }
    // GLSL ES fragment shaders have no default float precision, so one must be declared before
    // floats are used.
    if (!vertexShader) {
        std::size_t precisionPos = source.rfind("#extension");
        if (precisionPos == std::string::npos) precisionPos = 0;
        std::size_t lineEnd = source.find('\n', precisionPos);
        if (lineEnd == std::string::npos) {
            SRE_LOG_ERROR("insertPrecisionPos invalid");
            lineEnd = 0;
        }
        // The text goes in front of an existing newline, which then ends the #line directive. That
        // is why it starts with a newline and has none at its end.
        source.insert(lineEnd,
                      "\n#ifdef GL_FRAGMENT_PRECISION_HIGH   \n"
                      "   precision highp float;   \n"
                      "   precision highp int;   \n"
                      "   precision highp int;   \n"
                      "#else   \n"
                      "   precision mediump float;   \n"
                      "   precision mediump int;   \n"
                      "#endif   \n"
                      "#line 2");
    }
    if (version == 100) {
        if (vertexShader) {
            // Only a qualifier that comes first on its line is matched, so an in or out within a
            // one-line parameter list is left alone.
            source = std::regex_replace(source, std::regex(R"(\n\s*out\b)"), "\nvarying");
            source = std::regex_replace(source, std::regex(R"(\n\s*in\b)"), "\nattribute");
        } else {
            // The rename runs before the declaration is commented out: "out vec4 fragColor;" ends
            // up as "// out vec4 gl_FragColor;", because gl_FragColor is built in and must not be
            // declared.
            source = std::regex_replace(source, std::regex(R"(\bfragColor\b)"), "gl_FragColor");
            source = std::regex_replace(source, std::regex(R"(\n\s*out\b)"), "\n// out");
            source = std::regex_replace(source, std::regex(R"(\n\s*in\b)"), "\nvarying");
        }
        // GLSL ES 1.00 names the texture lookup after the sampler kind (texture2D, textureCube).
        static const std::regex samplerPattern(R"(\s*uniform\s+sampler([\w]*)\s+([\w_]*)\s*;.*)");
        std::map<std::string, std::string> samplerSuffixes;
        for (const std::string& line : split(source, '\n')) {
            std::smatch match;
            if (std::regex_search(line, match, samplerPattern)) {
                samplerSuffixes[match[2].str()] = match[1].str();
            }
        }
        for (const auto& [samplerName, suffix] : samplerSuffixes) {
            // With "uniform sampler2D tex;" the map holds tex and 2D, so "texture(tex, uv)" turns
            // into "texture2D(tex, uv)".
            const std::regex call("texture\\s*\\(\\s*" + samplerName + "\\s*,");
            source = std::regex_replace(source, call, "texture" + suffix + "(" + samplerName + ",");
        }
    }
    return source;
}

std::set<std::string> scanSpecializationConstants(
    const std::map<ShaderType, std::string>& shaderSources) {
    static const std::regex constantPattern("(S_[A-Z_0-9]+)");
    std::set<std::string> names;
    for (const auto& stage : shaderSources) {
        // The map values are resource names, not source text. The loaded text needs a named
        // variable because the regex iterators keep pointing into it.
        const std::string text = TextResourceStore::loadText(stage.second, ResourceSource::All);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), constantPattern);
             it != std::sregex_iterator(); ++it) {
            names.insert(it->str());
        }
    }
    return names;
}

}  // namespace sre
