# `cmake --install`: the libraries (engine, core, client), their headers under
# include/tzgame in the source layout, the simulator, a CMake package (find_package(tzgame)
# gives tzgame::tzgame) and a pkg-config file (pkg-config tzgame).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
set(TZ_INSTALL_INCLUDE ${CMAKE_INSTALL_INCLUDEDIR}/tzgame)
set(TZ_INSTALL_CMAKE ${CMAKE_INSTALL_LIBDIR}/cmake/tzgame)

# The simulator is the target tzgame; the package's tzgame is this one.
add_library(tzgame_library INTERFACE)
target_link_libraries(tzgame_library INTERFACE tzclient)
set_target_properties(tzgame_library PROPERTIES EXPORT_NAME tzgame)
set_target_properties(tzcore PROPERTIES EXPORT_NAME core)
set_target_properties(tzclient PROPERTIES EXPORT_NAME client)
install(TARGETS engine tzcore tzclient tzgame_library EXPORT tzgameTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${TZ_INSTALL_INCLUDE} ${TZ_INSTALL_INCLUDE}/core
                         ${TZ_INSTALL_INCLUDE}/ui/Game/src)
install(TARGETS tzgame RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY engine core app script net audio ui game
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
configure_file(cmake/install/tzgame.pc.in ${CMAKE_BINARY_DIR}/install/tzgame.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/install/tzgame.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
