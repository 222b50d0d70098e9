# The window's layers held by the linker (scripts/check_window_links.py says how): one link per
# unit of the window's layer table (a row; for the element row, each family folder), of the unit's
# own objects of the window's library against the symbols, and only the symbols, of what it may
# use. The links take the objects the program is built from: nothing is compiled twice.
#
#   zyfon_window_links(<object library> <sources...>)
# The sources are the object library's, each below gui/ in the source or the build tree. The
# target window_layer_links builds every link; the build's folder gui/layer_links/ keeps them.
function(zyfon_window_links library)
    if(NOT ZYFON_HAVE_LLD OR CMAKE_UNITY_BUILD)
        # The launcher reads lld's report of undefined symbols, and a unit's objects are found by
        # their sources' folders, which a unity batch mixes.
        message(STATUS "The window's layer links need lld and no unity batches: not built")
        return()
    endif()
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(script ${CMAKE_SOURCE_DIR}/scripts/check_window_links.py)
    # The units come from README.md's table, read by check_layers.py.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/README.md
                 ${script} ${CMAKE_SOURCE_DIR}/scripts/check_layers.py)
    execute_process(COMMAND ${Python3_EXECUTABLE} ${script} --units
                    OUTPUT_VARIABLE unit_lines ERROR_VARIABLE error RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "scripts/check_window_links.py --units: ${error}")
    endif()
    string(REPLACE "\n" ";" unit_lines "${unit_lines}")
    list(FILTER unit_lines EXCLUDE REGEX "^$")

    # The folder below gui/ of every source, to count each unit's objects.
    set(folders "")
    foreach(source IN LISTS ARGN)
        cmake_path(IS_PREFIX CMAKE_CURRENT_SOURCE_DIR ${source} in_source)
        if(in_source)
            file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${source})
        else()
            file(RELATIVE_PATH rel ${CMAKE_CURRENT_BINARY_DIR} ${source})
        endif()
        cmake_path(GET rel PARENT_PATH folder)
        list(APPEND folders ${folder})
    endforeach()

    set(objects $<TARGET_OBJECTS:${library}>)
    set(engine_objects $<TARGET_OBJECTS:zyfon_engine>)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/layer_links)
    # Objects by their paths: CMake names an object after its source's path below the target's
    # folder, which $<TARGET_OBJECTS> gives after "./".
    set(in_library "/${library}\\.dir/(\\./)?")
    set(in_engine "/zyfon_engine\\.dir/(\\./)?")
    set(extension "\\${CMAKE_CXX_OUTPUT_EXTENSION}$")
    set(targets "")
    set(counted 0)
    foreach(line IN LISTS unit_lines)
        # "<unit> <what of the engine> <folders below it>..."
        string(REPLACE " " ";" fields "${line}")
        list(POP_FRONT fields unit engine)
        string(REPLACE "/" "-" key ${unit})
        set(target zyfon_window_link_${key})
        set(count 0)
        foreach(folder IN LISTS folders)
            if(folder STREQUAL unit OR folder MATCHES "^${unit}/")
                math(EXPR count "${count} + 1")
            endif()
        endforeach()
        math(EXPR counted "${counted} + ${count}")

        add_executable(${target} "$<FILTER:${objects},INCLUDE,${in_library}${unit}/>")
        set_target_properties(${target} PROPERTIES OUTPUT_NAME ${key}
                              RUNTIME_OUTPUT_DIRECTORY ${dir} LINKER_LANGUAGE CXX)
        set_property(TARGET ${target} PROPERTY CXX_LINKER_LAUNCHER ${Python3_EXECUTABLE}
                     ${script} --link ${unit} --objects ${count} --)
        # What the unit may use, as symbols without their code, in a response file: the shared
        # front end, the engine (the bridge all of it, the rest the number formats' source) and
        # the folders below the unit.
        set(uses $<TARGET_OBJECTS:zyfon_frontend>)
        if(engine STREQUAL "engine")
            list(APPEND uses ${engine_objects})
        else()
            string(REGEX REPLACE "^engine/" "" source ${engine})
            string(REPLACE "." "\\." source ${source})
            set(pattern "${in_engine}${source}${extension}")
            list(APPEND uses "$<FILTER:${engine_objects},INCLUDE,${pattern}>")
        endif()
        if(fields)
            list(JOIN fields "|" below)
            list(APPEND uses "$<FILTER:${objects},INCLUDE,${in_library}(${below})/>")
        endif()
        set(lines "")
        foreach(use IN LISTS uses)
            string(APPEND lines "--just-symbols=$<JOIN:${use},\n--just-symbols=>\n")
        endforeach()
        file(GENERATE OUTPUT ${dir}/${key}.symbols CONTENT "${lines}")
        # The render kit and its libraries are linked as they are: any layer may use them.
        target_link_libraries(${target} PRIVATE sre)
        # A program of no use but to be linked: no entry, at a fixed address (the symbols taken
        # without their code have fixed addresses). Inline functions and templates are defined
        # both in the unit's objects and in those whose symbols it takes: the first serves. The
        # undefined symbols are reported, all of them, as warnings, which the launcher reads.
        target_link_options(${target} PRIVATE "-Wl,@${dir}/${key}.symbols" -no-pie
                            -Wl,--defsym=main=0 -Wl,--allow-multiple-definition
                            -Wl,--warn-unresolved-symbols -Wl,--error-limit=0)
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script} ${dir}/${key}.symbols
                     ${uses})
        # Built after the objects it takes the symbols of (the link depends on them as files).
        add_dependencies(${target} ${library} zyfon_frontend zyfon_engine)
        list(APPEND targets ${target})
    endforeach()
    list(LENGTH folders total)
    if(NOT counted EQUAL total)
        message(SEND_ERROR "gui/: of ${total} sources, ${counted} sit in the folders of the "
                "window's layer table (README.md): a source sits in a folder the table names, an "
                "element family's in its folder elements/<x>")
    endif()
    add_custom_target(window_layer_links)
    add_dependencies(window_layer_links ${targets})
endfunction()
