# The script API reference, generated from the binding declarations and the hand-written
# notes into docs/lua-api.md under the build folder; the test api_reference_complete checks
# it against what the generated bindings register.
set(TZ_API_REFERENCE ${CMAKE_BINARY_DIR}/docs/lua-api.md)
set(TZ_API_NOTES ${PROJECT_SOURCE_DIR}/docs/lua-api-notes.md)
add_custom_command(OUTPUT ${TZ_API_REFERENCE}
    COMMAND ${TZ_SYSTEM_PYTHON} ${PROJECT_SOURCE_DIR}/scripts/make-api-reference.py
            ${PROJECT_SOURCE_DIR} ${TZ_API_NOTES} ${TZ_API_REFERENCE}
    DEPENDS ${TZ_PKG_FILES} ${TZ_API_NOTES} ${PROJECT_SOURCE_DIR}/scripts/make-api-reference.py
    COMMENT "Writing the script API reference")
add_custom_target(api_reference ALL DEPENDS ${TZ_API_REFERENCE})
