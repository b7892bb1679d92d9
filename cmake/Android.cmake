# Libraries for an Android build (the NDK's toolchain file sets ANDROID and ANDROID_ABI).
#
# The NDK supplies EGL, GLESv2, log, android, OpenSLES, aaudio and zlib. Lua 5.1, tolua++,
# JsonCpp, FreeType, libcurl, OpenSSL's libcrypto, libzip, libogg, libvorbis, libmpg123 and the Asio and stb
# headers are built for each ABI beforehand and installed under TZ_ANDROID_DEPS/<ABI>/include and .../lib (README, "Android"). The
# targets made here carry the names cmake/Dependencies.cmake gives the Debian packages,
# so the engine, core and client files build unchanged. tolua++5.1 runs on the build
# machine to generate the bindings.
set(TZ_ANDROID_DEPS "" CACHE PATH "Folder with one <ABI>/{include,lib} prefix per Android ABI")
set(tz_android_prefix "${TZ_ANDROID_DEPS}/${ANDROID_ABI}")
if(NOT IS_DIRECTORY "${tz_android_prefix}/include")
    message(FATAL_ERROR "Android: no libraries for ${ANDROID_ABI} at ${tz_android_prefix} (set TZ_ANDROID_DEPS)")
endif()

set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
include_directories(SYSTEM ${tz_android_prefix}/include)  # Asio is used header-only

# tz_android_library(<name> <header> <header suffixes> <library names>...): PkgConfig::<name>
# from the prefix.
function(tz_android_library name header suffixes)
    find_path(${name}_INCLUDE_DIR ${header} PATHS ${tz_android_prefix}/include
        PATH_SUFFIXES ${suffixes} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    find_library(${name}_LIBRARY NAMES ${ARGN} PATHS ${tz_android_prefix}/lib
        NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(NOT ${name}_INCLUDE_DIR OR NOT ${name}_LIBRARY)
        message(FATAL_ERROR "Android: ${name} (${header}, ${ARGN}) not found under ${tz_android_prefix}")
    endif()
    add_library(PkgConfig::${name} INTERFACE IMPORTED GLOBAL)
    set_target_properties(PkgConfig::${name} PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES ${${name}_INCLUDE_DIR}
        INTERFACE_LINK_LIBRARIES ${${name}_LIBRARY})
endfunction()

tz_android_library(LUA51 lua.h "lua5.1" lua5.1 lua)
tz_android_library(JSONCPP json/json.h "jsoncpp" jsoncpp)
tz_android_library(FREETYPE ft2build.h "freetype2" freetype)
tz_android_library(CURL curl/curl.h "" curl)
tz_android_library(LIBCRYPTO openssl/evp.h "" crypto)
tz_android_library(LIBZIP zip.h "" zip)
set_property(TARGET PkgConfig::LIBZIP APPEND PROPERTY INTERFACE_LINK_LIBRARIES z)
tz_android_library(VORBISFILE vorbis/vorbisfile.h "" vorbisfile)
tz_android_library(VORBIS vorbis/codec.h "" vorbis)
tz_android_library(OGG ogg/ogg.h "" ogg)
set_property(TARGET PkgConfig::VORBISFILE APPEND PROPERTY
    INTERFACE_LINK_LIBRARIES PkgConfig::VORBIS PkgConfig::OGG)
tz_android_library(MPG123 mpg123.h "" mpg123)
find_library(TOLUA_LIBRARY NAMES tolua++5.1 tolua++ PATHS ${tz_android_prefix}/lib
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(TOLUA_EXECUTABLE NAMES tolua++5.1 REQUIRED)

# The NDK's own GL ES and EGL.
add_library(PkgConfig::EGL INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::EGL PROPERTIES INTERFACE_LINK_LIBRARIES EGL)
add_library(PkgConfig::GLES2 INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::GLES2 PROPERTIES INTERFACE_LINK_LIBRARIES GLESv2)

# stb is header-only; Debian ships it compiled, here it is compiled once.
find_path(STB_INCLUDE_DIR stb_image.h PATHS ${tz_android_prefix}/include PATH_SUFFIXES stb
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(WRITE ${CMAKE_BINARY_DIR}/stb.c
    "#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n"
    "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
add_library(stb STATIC ${CMAKE_BINARY_DIR}/stb.c)
target_include_directories(stb PUBLIC ${STB_INCLUDE_DIR})
