# The client library: start-up, script host, network, audio, UI toolkit and the game.
tz_glob_sources(CLIENT_SOURCES app script net audio ui game)

# Script bindings: tolua++ turns script/pkg/*.pkg into C++ at build time; the hook file
# adapts what it generates (script handlers, extra type names).
set(TZ_PKG_DIR ${PROJECT_SOURCE_DIR}/script/pkg)
file(GLOB_RECURSE TZ_PKG_FILES CONFIGURE_DEPENDS ${TZ_PKG_DIR}/*.pkg ${TZ_PKG_DIR}/*.lua)
set(TZ_BINDINGS ${CMAKE_BINARY_DIR}/generated/ScriptExportBindings.cpp)
add_custom_command(OUTPUT ${TZ_BINDINGS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND ${TOLUA_EXECUTABLE} -L hook.lua -n scriptexport -o ${TZ_BINDINGS} scriptexport.pkg
    WORKING_DIRECTORY ${TZ_PKG_DIR}
    DEPENDS ${TZ_PKG_FILES}
    COMMENT "Generating script bindings from script/pkg")
# Generated code: its warnings are tolua++'s, not ours.
set_source_files_properties(${TZ_BINDINGS} PROPERTIES COMPILE_OPTIONS "-w")

add_library(tzclient STATIC ${CLIENT_SOURCES} ${TZ_BINDINGS})
target_include_directories(tzclient PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
target_link_libraries(tzclient PUBLIC tzcore ${TOLUA_LIBRARY} PkgConfig::JSONCPP)
if(JNI_FOUND)
    target_include_directories(tzclient PRIVATE ${JNI_INCLUDE_DIRS})
endif()
