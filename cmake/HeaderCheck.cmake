# Every header compiles on its own.
#
# A header that forgets an include can still compile wherever it is included after another header
# that has it. With ZYFON_HEADER_CHECK on, each header listed here is compiled alone (twice
# included, for its include guard) in a source of its own, outside any unity batch, so that a
# missing include shows. Only the compiler's diagnostics count: the objects are linked into
# nothing.
#
# A header whose own source (the .cpp beside it) includes it first is left out where sources are
# compiled one by one (CMAKE_UNITY_BUILD off in the calling directory): compiling that source
# already compiles the header alone. Its include guard is then checked as a line: every header
# starts with "#pragma once".
#
#   zyfon_header_check(<name> HEADERS <files...> [LIBS <targets...>] [INCLUDES <dirs...>]
#                      [DEFINES <definitions...>])
# LIBS give the include directories and definitions the headers are used with.
function(zyfon_header_check name)
    if(NOT ZYFON_HEADER_CHECK)
        return()
    endif()
    cmake_parse_arguments(H "" "" "HEADERS;LIBS;INCLUDES;DEFINES" ${ARGN})
    if(NOT H_HEADERS)
        return()
    endif()
    set(sources "")
    foreach(header IN LISTS H_HEADERS)
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${header})
        if(NOT CMAKE_UNITY_BUILD)
            string(REGEX REPLACE "\\.h$" ".cpp" own_source ${header})
            if(EXISTS ${own_source})
                file(STRINGS ${own_source} first_include REGEX "^#include" LIMIT_COUNT 1)
                if(first_include STREQUAL "#include \"${rel}\"")
                    file(STRINGS ${header} guard REGEX "^#pragma once$" LIMIT_COUNT 1)
                    if(NOT guard)
                        message(SEND_ERROR "${rel} has no \"#pragma once\"")
                    endif()
                    continue()
                endif()
            endif()
        endif()
        string(MAKE_C_IDENTIFIER "${rel}" id)
        set(source ${CMAKE_CURRENT_BINARY_DIR}/header_check/${id}.cpp)
        file(CONFIGURE OUTPUT ${source}
             CONTENT "#include \"${header}\"\n#include \"${header}\"\n" @ONLY)
        list(APPEND sources ${source})
    endforeach()
    add_library(${name} OBJECT ${sources})
    # Unoptimised and without debug information: only the compiler's reading of the headers is
    # wanted.
    set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
    target_compile_options(${name} PRIVATE -O0 -g0)
    if(H_LIBS)
        target_link_libraries(${name} PRIVATE ${H_LIBS})
    endif()
    if(H_INCLUDES)
        target_include_directories(${name} PRIVATE ${H_INCLUDES})
    endif()
    if(H_DEFINES)
        target_compile_definitions(${name} PRIVATE ${H_DEFINES})
    endif()
endfunction()
