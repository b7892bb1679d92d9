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

# tz_add_layer(<name> [<folder>...] USES <layer>... [EXCLUDE <regex>] [SOURCES <file>...]):
# the static library of one layer of the client, from the sources below the given folders
# of the current source folder (all of it when none are given) but those matching EXCLUDE,
# plus SOURCES. USES names the layers whose headers its files include: it links them
# (PUBLIC), and the include check (tz_add_layer_check) lets its files include those layers
# and no others, and fails on a used layer that no file includes. A used layer must be
# declared before, so the graph has no cycle. The current source folder is the layer's
# folder for the include check.
function(tz_add_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "EXCLUDE" "SOURCES;USES")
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
    get_property(declared GLOBAL PROPERTY TZ_LAYERS)
    foreach(used IN LISTS LAYER_USES)
        if(NOT used IN_LIST declared)
            message(FATAL_ERROR "layer ${name} uses ${used}, which is not declared before it")
        endif()
    endforeach()
    target_link_libraries(${name} PUBLIC ${LAYER_USES})
    add_dependencies(${name} layer_check)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE ";" "," uses "${LAYER_USES}")
    set_property(GLOBAL APPEND PROPERTY TZ_LAYERS ${name})
    set_property(GLOBAL APPEND PROPERTY TZ_LAYER_TABLE "${name}=${folder}:${uses}")
endfunction()

# tz_add_layer_check(<name>=<folder>[,<folder>...][:<uses>]...): the target layer_check,
# which every layer depends on, so that the build fails on an include of a layer the
# including layer does not use, on a used layer it never includes, or on a system library's
# header outside the folders that may use it (scripts/check-layers.py holds those rules and
# prints each wrong include); the graph docs/architecture.md draws must be the declared one.
# The arguments add the groups above the library, in order
# (hosts, then tests and tools); their <uses> is usually *, every group before them.
function(tz_add_layer_check)
    get_property(table GLOBAL PROPERTY TZ_LAYER_TABLE)
    list(APPEND table ${ARGN})
    set(globs)
    foreach(entry IN LISTS table)
        string(REGEX REPLACE "^[^=]*=([^:]*).*" "\\1" folders "${entry}")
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
    set(graph_doc ${PROJECT_SOURCE_DIR}/docs/architecture.md)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${TZ_SYSTEM_PYTHON} ${script} ${PROJECT_SOURCE_DIR} --stamp ${stamp}
                --graph-doc ${graph_doc} ${table}
        DEPENDS ${script} ${checked} ${graph_doc}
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
