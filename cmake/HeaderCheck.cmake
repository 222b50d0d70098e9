# Every header compiles on its own.
#
# A unity build compiles several sources of a target as one, so a source or header that forgets
# an include can still compile there, helped by what an earlier source of its batch included.
# With ZYFON_HEADER_CHECK on (the default of a unity build), each header listed here is compiled
# alone (twice included, for its include guard) in a source of its own, outside any unity batch,
# so that a missing include shows.
#
#   zyfon_header_check(<name> HEADERS <files...> [LIBS <targets...>] [INCLUDES <dirs...>]
#                      [DEFINES <definitions...>] [STANDARD_UNITS])
# LIBS give the include directories and definitions the headers are used with.
#
# STANDARD_UNITS: the standard library headers these headers include are read from header units
# compiled once for the build (ZYFON_HEADER_UNITS, g++ only). Most of a header's check is the
# compiler reading the standard headers it includes (`<complex>` alone is more than half a second);
# an imported header unit is read only as far as it is used. The check means the same: an
# `#include <...>` a header lacks is still an error, since only the includes the header names are
# turned into imports, and an import makes visible what the include would. A unit does not see the
# importer's macros, which the include would: a header whose files define a macro other than the
# project's ZYFON_ ones (or hold a #pragma), or a check whose command defines other macros than
# the units saw, is checked the usual way. So is a header whose check fails or says anything with
# the units, since the compiler's support for them is young; only the usual compile's verdict then
# counts (HeaderCheckCompile.sh). The headers
# of the engine, the front end and the headless driver take units; GoogleTest's headers, read the
# usual way after imported standard headers, fail with them, and with those of SDL and Dear ImGui
# the compiler warns where the usual compile does not: the test programs', the render kit's and
# the window's headers are checked without.
set(ZYFON_HEADER_CHECK_COMPILE ${CMAKE_CURRENT_LIST_DIR}/HeaderCheckCompile.sh)
set(ZYFON_HEADER_UNIT_BUILD ${CMAKE_CURRENT_LIST_DIR}/HeaderUnit.sh)
set(ZYFON_HEADER_UNITS_MAP_BUILD ${CMAKE_CURRENT_LIST_DIR}/HeaderUnitsMap.sh)

if(ZYFON_HEADER_CHECK AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND
   CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 11)
    option(ZYFON_HEADER_UNITS "Read the standard headers of the header check from header units" ON)
else()
    set(ZYFON_HEADER_UNITS OFF)
endif()
# The units, the module mapper that names them to the compiler, and the flags they are compiled
# with: those of the header check (the build type's, with its NDEBUG, then -O0 -g0 and the
# language level). A unit does not see the definitions of the target that imports it: a check
# whose command defines other macros than those in units.map.defines is compiled the usual way.
set(ZYFON_HEADER_UNITS_DIR ${CMAKE_BINARY_DIR}/header_units)
set(ZYFON_HEADER_UNITS_MAP ${ZYFON_HEADER_UNITS_DIR}/units.map)
string(TOUPPER "${CMAKE_BUILD_TYPE}" _zyfon_config)
separate_arguments(ZYFON_HEADER_UNITS_FLAGS UNIX_COMMAND
    "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${_zyfon_config}} -O0 -g0 ${CMAKE_CXX20_STANDARD_COMPILE_OPTION}")
# The macros the units see, one per line, for the launcher to compare with a check's command.
if(ZYFON_HEADER_UNITS)
    set(_zyfon_defines "")
    set(_zyfon_joined "")
    foreach(_zyfon_flag IN LISTS ZYFON_HEADER_UNITS_FLAGS)
        if(_zyfon_joined)
            string(APPEND _zyfon_defines "${_zyfon_joined}${_zyfon_flag}\n")
            set(_zyfon_joined "")
        elseif(_zyfon_flag STREQUAL "-D" OR _zyfon_flag STREQUAL "-U")
            set(_zyfon_joined "${_zyfon_flag}")
        elseif(_zyfon_flag MATCHES "^-[DU]")
            string(APPEND _zyfon_defines "${_zyfon_flag}\n")
        endif()
    endforeach()
    file(CONFIGURE OUTPUT ${ZYFON_HEADER_UNITS_MAP}.defines CONTENT "${_zyfon_defines}")
endif()

function(zyfon_header_check name)
    if(NOT ZYFON_HEADER_CHECK)
        return()
    endif()
    cmake_parse_arguments(H "STANDARD_UNITS" "" "HEADERS;LIBS;INCLUDES;DEFINES" ${ARGN})
    if(NOT H_HEADERS)
        return()
    endif()
    set(sources "")
    foreach(header IN LISTS H_HEADERS)
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${header})
        string(MAKE_C_IDENTIFIER "${rel}" id)
        set(source ${CMAKE_CURRENT_BINARY_DIR}/header_check/${id}.cpp)
        file(CONFIGURE OUTPUT ${source}
             CONTENT "#include \"${header}\"\n#include \"${header}\"\n" @ONLY)
        list(APPEND sources ${source})
    endforeach()
    add_library(${name} OBJECT ${sources})
    set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
    # Only the compiler's reading of the headers is wanted: it runs with -fsyntax-only (about a
    # sixth less time than compiling at -O0), which still compiles every declaration and every
    # inline function, and no compiler cache comes between.
    target_compile_options(${name} PRIVATE -O0 -g0)
    set(launcher sh ${ZYFON_HEADER_CHECK_COMPILE})
    # A changed launcher checks the headers again; so do new units (changed standard headers).
    set(depends ${ZYFON_HEADER_CHECK_COMPILE})
    if(H_STANDARD_UNITS AND ZYFON_HEADER_UNITS)
        _zyfon_header_units_add(${H_HEADERS})
        list(APPEND launcher --units=${ZYFON_HEADER_UNITS_MAP})
        add_dependencies(${name} zyfon_header_units)
        list(APPEND depends ${ZYFON_HEADER_UNITS_MAP})
    endif()
    set_source_files_properties(${sources} PROPERTIES OBJECT_DEPENDS "${depends}")
    set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER "${launcher}")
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

# Notes the standard headers that `headers` include (the names in angle brackets without an
# extension: <complex>, <vector>; not <unistd.h> or <SDL.h>), for units of their own.
function(_zyfon_header_units_add)
    set(names "")
    foreach(header IN LISTS ARGN)
        file(STRINGS ${header} lines REGEX "^[ \t]*#[ \t]*include[ \t]*<[^>.]+>")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>.*" "\\1" unit "${line}")
            list(APPEND names ${unit})
        endforeach()
    endforeach()
    set_property(GLOBAL APPEND PROPERTY ZYFON_HEADER_UNIT_NAMES ${names})
    get_property(deferred GLOBAL PROPERTY ZYFON_HEADER_UNITS_DEFERRED)
    if(NOT deferred)
        set_property(GLOBAL PROPERTY ZYFON_HEADER_UNITS_DEFERRED ON)
        cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _zyfon_header_units_build)
    endif()
endfunction()

# Runs at the end of the top directory, when every header check has named its standard headers:
# one unit per header, each compiled on its own (its own includes read the usual way, so the units
# do not depend on one another and build side by side), then the mapper naming the units that
# compiled.
function(_zyfon_header_units_build)
    get_property(names GLOBAL PROPERTY ZYFON_HEADER_UNIT_NAMES)
    list(REMOVE_DUPLICATES names)
    list(SORT names)
    set(stamps "")
    foreach(unit IN LISTS names)
        string(MAKE_C_IDENTIFIER "${unit}" id)
        set(stamp ${ZYFON_HEADER_UNITS_DIR}/${id}.stamp)
        add_custom_command(OUTPUT ${stamp}
            COMMAND sh ${ZYFON_HEADER_UNIT_BUILD} ${ZYFON_HEADER_UNITS_DIR} ${id} ${unit}
                    ${CMAKE_CXX_COMPILER} ${ZYFON_HEADER_UNITS_FLAGS}
            DEPENDS ${ZYFON_HEADER_UNIT_BUILD}
            DEPFILE ${ZYFON_HEADER_UNITS_DIR}/${id}.d
            COMMENT "Building the header unit of <${unit}>"
            VERBATIM)
        list(APPEND stamps ${stamp})
    endforeach()
    add_custom_command(OUTPUT ${ZYFON_HEADER_UNITS_MAP}
        COMMAND sh ${ZYFON_HEADER_UNITS_MAP_BUILD} ${ZYFON_HEADER_UNITS_DIR} ${ZYFON_HEADER_UNITS_MAP}
        DEPENDS ${stamps} ${ZYFON_HEADER_UNITS_MAP_BUILD}
        COMMENT "Writing the module mapper of the header units"
        VERBATIM)
    add_custom_target(zyfon_header_units DEPENDS ${ZYFON_HEADER_UNITS_MAP})
endfunction()
