# `cmake --install`: the libraries (one a layer), their headers under include/tzgame in
# the source layout (included by their path from there: "core/TzString.h"), the simulator,
# a CMake package (find_package(tzgame) gives tzgame::tzgame, the whole client, and
# tzgame::<layer> for each layer) and a pkg-config file (pkg-config tzgame).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
set(TZ_INSTALL_INCLUDE ${CMAKE_INSTALL_INCLUDEDIR}/tzgame)
set(TZ_INSTALL_CMAKE ${CMAKE_INSTALL_LIBDIR}/cmake/tzgame)

# The simulator is the target tzgame; the package's tzgame is the whole client.
get_property(TZ_LAYERS GLOBAL PROPERTY TZ_LAYERS)
set_target_properties(tzclient PROPERTIES EXPORT_NAME tzgame)
install(TARGETS ${TZ_LAYERS} tzclient EXPORT tzgameTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${TZ_INSTALL_INCLUDE})
install(TARGETS tzgame RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
get_property(TZ_LAYER_FOLDERS GLOBAL PROPERTY TZ_LAYER_TABLE)
list(TRANSFORM TZ_LAYER_FOLDERS REPLACE "^[^=]*=([^:]*).*" "\\1")
install(DIRECTORY ${TZ_LAYER_FOLDERS}
    DESTINATION ${TZ_INSTALL_INCLUDE}
    FILES_MATCHING PATTERN "*.h" PATTERN "android" EXCLUDE)
install(EXPORT tzgameTargets NAMESPACE tzgame:: DESTINATION ${TZ_INSTALL_CMAKE})

configure_package_config_file(cmake/install/tzgameConfig.cmake.in
    ${CMAKE_BINARY_DIR}/install/tzgameConfig.cmake INSTALL_DESTINATION ${TZ_INSTALL_CMAKE})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/install/tzgameConfigVersion.cmake
    VERSION 1.0.0 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/install/tzgameConfig.cmake
              ${CMAKE_BINARY_DIR}/install/tzgameConfigVersion.cmake
    DESTINATION ${TZ_INSTALL_CMAKE})

get_filename_component(TZ_TOLUA_LIBRARY_DIR ${TOLUA_LIBRARY} DIRECTORY)
get_filename_component(TZ_TOLUA_LIBRARY_NAME ${TOLUA_LIBRARY} NAME_WLE)
string(REGEX REPLACE "^lib" "" TZ_TOLUA_LIBRARY_NAME ${TZ_TOLUA_LIBRARY_NAME})
# The layers' libraries, each before the layers it uses.
list(REVERSE TZ_LAYERS)
list(TRANSFORM TZ_LAYERS PREPEND -ltz_ OUTPUT_VARIABLE TZ_PC_LAYER_LIBS)
list(JOIN TZ_PC_LAYER_LIBS " " TZ_PC_LAYER_LIBS)
configure_file(cmake/install/tzgame.pc.in ${CMAKE_BINARY_DIR}/install/tzgame.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/install/tzgame.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
