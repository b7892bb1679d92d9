# The sample game's generated pictures, animations and language tables: the generators in
# scripts/ write them into examples/demo, and the toolkit skins and spinner also into the
# widget gallery examples/widgets (only files whose bytes change), so a fresh clone has them
# after its first build.
file(GLOB TZ_DEMO_GENERATORS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/scripts/*.py)
set(TZ_DEMO_ART_STAMP ${CMAKE_BINARY_DIR}/demo-art.stamp)
add_custom_command(OUTPUT ${TZ_DEMO_ART_STAMP}
    COMMAND ${TZ_SYSTEM_PYTHON} scripts/make-demo-art.py
    COMMAND ${TZ_SYSTEM_PYTHON} scripts/make-demo-art.py examples/widgets
    COMMAND ${TZ_SYSTEM_PYTHON} scripts/make-demo-game-art.py
    COMMAND ${TZ_SYSTEM_PYTHON} scripts/make-demo-texts.py
    COMMAND ${CMAKE_COMMAND} -E touch ${TZ_DEMO_ART_STAMP}
    DEPENDS ${TZ_DEMO_GENERATORS}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Generating the sample game's art and texts")
add_custom_target(demo_art ALL DEPENDS ${TZ_DEMO_ART_STAMP})
if(TARGET tzgame)
    add_dependencies(tzgame demo_art)
endif()
