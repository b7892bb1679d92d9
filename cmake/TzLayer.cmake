# tz_glob_sources(<out-var> <dir>...): every .cpp/.c below the given folders, re-globbed
# on each build so that adding a file needs no edit here.
function(tz_glob_sources out)
    set(files)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp"
            "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c")
        list(APPEND files ${found})
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# tz_add_layer(<name> [<folder>...] [EXCLUDE <regex>] [SOURCES <file>...]): the static
# library of one layer of the client, from the sources below the given folders of the
# current source folder (all of it when none are given) but those matching EXCLUDE, plus
# SOURCES. Layers are declared bottom to top: each links the one declared before it
# (PUBLIC), so it sees every layer below and none above. The current source folder is the
# layer's folder for the include check (tz_add_layer_check).
function(tz_add_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "EXCLUDE" "SOURCES")
    set(folders ${LAYER_UNPARSED_ARGUMENTS})
    if(NOT folders)
        set(folders .)
    endif()
    tz_glob_sources(sources ${folders})
    if(LAYER_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${LAYER_EXCLUDE}")
    endif()
    add_library(${name} STATIC ${sources} ${LAYER_SOURCES})
    tz_warnings_as_errors(${name})
    set_target_properties(${name} PROPERTIES OUTPUT_NAME tz_${name})
    target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
    get_property(below GLOBAL PROPERTY TZ_LAYERS)
    if(below)
        list(GET below -1 previous)
        target_link_libraries(${name} PUBLIC ${previous})
    endif()
    add_dependencies(${name} layer_check)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(GLOBAL APPEND PROPERTY TZ_LAYERS ${name})
    set_property(GLOBAL APPEND PROPERTY TZ_LAYER_TABLE "${name}=${folder}")
endfunction()

# tz_add_layer_check(<name>=<folder>[,<folder>...]...): the target layer_check, which every
# layer depends on, so that the build fails on an include pointing up the layer order or on
# a system library's header outside the folders that may use it (scripts/check-layers.py
# holds those rules and prints each wrong include). The arguments add the groups above the
# library, in order (hosts, then tests and tools).
function(tz_add_layer_check)
    get_property(table GLOBAL PROPERTY TZ_LAYER_TABLE)
    list(APPEND table ${ARGN})
    set(globs)
    foreach(entry IN LISTS table)
        string(REGEX REPLACE "^[^=]*=" "" folders "${entry}")
        string(REPLACE "," ";" folders "${folders}")
        foreach(folder IN LISTS folders)
            foreach(suffix h hpp c cc cpp)
                list(APPEND globs ${PROJECT_SOURCE_DIR}/${folder}/*.${suffix})
            endforeach()
        endforeach()
    endforeach()
    file(GLOB_RECURSE checked CONFIGURE_DEPENDS ${globs})
    set(script ${PROJECT_SOURCE_DIR}/scripts/check-layers.py)
    set(stamp ${CMAKE_BINARY_DIR}/layer_check.stamp)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${TZ_SYSTEM_PYTHON} ${script} ${PROJECT_SOURCE_DIR} --stamp ${stamp} ${table}
        DEPENDS ${script} ${checked}
        COMMENT "Checking that includes follow the layer order and the library rules")
    add_custom_target(layer_check DEPENDS ${stamp})
endfunction()

# tz_warnings_as_errors(<target>...): with TZ_WERROR on, a warning in the target's own sources
# fails the build. Every layer (tz_add_layer) and every host calls it; sources marked -w
# (the generated bindings) stay silent.
function(tz_warnings_as_errors)
    if(NOT TZ_WERROR)
        return()
    endif()
    foreach(target IN LISTS ARGN)
        target_compile_options(${target} PRIVATE -Werror)
    endforeach()
endfunction()
