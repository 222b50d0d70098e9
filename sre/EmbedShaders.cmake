# Writes OUTPUT, a C++ source that defines sre::builtInShaderTexts(): one entry per .glsl file of
# SHADER_DIR, keyed by the file name, holding the file's text as a raw string literal. The standard
# shaders share one vertex stage, standard_pbr_vert.glsl; its text is also kept under the names of
# the Phong and Blinn-Phong vertex stages.
file(GLOB INPUTS ${SHADER_DIR}/*.glsl)
set(body "// Generated from sre/src/sre/shaders; do not edit.\n#include <map>\n#include <string>\n\n")
string(APPEND body "namespace sre {\n\nstd::map<std::string, std::string> builtInShaderTexts() {\n")
string(APPEND body "    return {\n")
foreach(input IN LISTS INPUTS)
    get_filename_component(key ${input} NAME)
    file(READ ${input} text)
    set(names ${key})
    if(key STREQUAL "standard_pbr_vert.glsl")
        list(APPEND names standard_phong_vert.glsl standard_blinn_phong_vert.glsl)
    endif()
    foreach(name IN LISTS names)
        string(APPEND body "        {\"${name}\", R\"sre_glsl(${text})sre_glsl\"},\n")
    endforeach()
endforeach()
string(APPEND body "    };\n}\n\n}  // namespace sre\n")
file(WRITE ${OUTPUT}.tmp "${body}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
