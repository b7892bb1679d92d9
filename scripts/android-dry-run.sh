#!/usr/bin/env bash
# A dry run of the Android build where no NDK is installed: the desktop compiler poses as the
# NDK's (ANDROID and ANDROID_ABI set, __ANDROID__ defined), with stand-ins in a scratch folder
# for what the NDK supplies (android/log.h and api-level.h, liblog, jni.h from the JDK, and
# from scripts/android-stand-ins/ the AAudio and OpenSL ES headers and libOpenSLES) and a
# TZ_ANDROID_DEPS prefix of links to the Debian libraries. It builds every target of the
# Android path with warnings as errors, then checks that the android/ backends (the AAudio
# and OpenSL ES sinks among them) were compiled and the SDL and fontconfig ones were not,
# that no object read an SDL or fontconfig header, that the layer check ran, and that
# libtzgame_jni.so exports JNI_OnLoad and every native method of the shell's classes, links
# OpenSL ES, looks AAudio up only at run time and needs no SDL or fontconfig.
# It checks the CMake logic and that the Android sources compile; not the NDK's headers,
# Bionic, the API level or the prebuilt libraries of a real Android build.
# Usage: scripts/android-dry-run.sh [scratch-dir]   (CC/CXX choose the compiler)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$(mktemp -d /tmp/tz-android-dry.XXXXXX)}
jdk=${JAVA_HOME:-/usr/lib/jvm/java-17-openjdk-amd64}
multiarch=$(${CC:-cc} -print-multiarch)
mkdir -p "$work"
work=$(cd "$work" && pwd)
stub=$work/ndk-stub
deps=$work/deps/x86_64
build=$work/build

fail() {
    echo "android-dry-run: FAILED: $*" >&2
    exit 1
}

# What the NDK's sysroot would supply.
rm -rf "$stub" "$deps"
mkdir -p "$stub/include/android" "$stub/lib" "$deps/include" "$deps/lib"
cat >"$stub/include/android/log.h" <<'EOF'
/* Stand-in for the NDK's header: the declarations the engine uses, as the NDK spells them. */
#pragma once
#ifdef __cplusplus
extern "C" {
#endif
typedef enum android_LogPriority {
    ANDROID_LOG_DEBUG = 3, ANDROID_LOG_INFO = 4, ANDROID_LOG_WARN = 5, ANDROID_LOG_ERROR = 6
} android_LogPriority;
int __android_log_write(int prio, const char* tag, const char* text);
#ifdef __cplusplus
}
#endif
EOF
# Asio reads the API level from here on Android.
cat >"$stub/include/android/api-level.h" <<'EOF'
#pragma once
#ifndef __ANDROID_API__
#define __ANDROID_API__ 24
#endif
EOF
cat >"$stub/log.c" <<'EOF'
#include <stdio.h>
int __android_log_write(int prio, const char* tag, const char* text) {
    return fprintf(stderr, "%s: %s\n", tag, text);
}
EOF
cc -shared -fPIC -o "$stub/lib/liblog.so" "$stub/log.c"
cp -r "$root/scripts/android-stand-ins/include/." "$stub/include/"
cc -shared -fPIC -I"$stub/include" -o "$stub/lib/libOpenSLES.so" \
    "$root/scripts/android-stand-ins/OpenSLES.c"

# The prebuilt libraries, one ABI: links to the Debian packages'.
for header in /usr/include/{lua5.1,jsoncpp,freetype2,stb,asio,asio.hpp,tolua++.h,zip.h,zipconf.h,openssl} \
    /usr/include/{vorbis,ogg} "/usr/include/$multiarch/"{curl,mpg123.h,fmt123.h}; do
    [ -e "$header" ] || fail "missing $header (scripts/install-deps.sh installs it)"
    ln -s "$header" "$deps/include/"
done
for lib in /usr/lib/"$multiarch"/lib{lua5.1,jsoncpp,freetype,curl,crypto,zip,vorbisfile,vorbis,ogg,mpg123}.so \
    /usr/lib/libtolua++5.1.a; do
    [ -e "$lib" ] || fail "missing $lib"
    ln -s "$lib" "$deps/lib/"
done

defines="-D__ANDROID__ -isystem $stub/include -isystem $jdk/include -isystem $jdk/include/linux"
rm -rf "$build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTZ_WERROR=ON \
    -DANDROID=ON -DANDROID_ABI=x86_64 -DTZ_ANDROID_DEPS="$work/deps" \
    -DCMAKE_C_FLAGS="$defines" -DCMAKE_CXX_FLAGS="$defines" \
    -DCMAKE_SHARED_LINKER_FLAGS="-L$stub/lib" || fail "configure"
cmake --build "$build" --parallel "$(nproc)" 2>&1 | tee "$build/build.log" || fail "build"

if ! grep -q "Checking that includes follow the layer order" "$build/build.log" \
    || [ ! -e "$build/layer_check.stamp" ]; then
    fail "the layer check did not run"
fi

sources=$(grep -o '"file": *"[^"]*"' "$build/compile_commands.json" | sed 's/.*"\([^"]*\)"$/\1/')
for backend in engine/base/android engine/text/android engine/audio/android; do
    grep -q "/$backend/" <<<"$sources" || fail "$backend was not compiled"
done
if grep -E '/(sdl|fontconfig)/' <<<"$sources"; then fail "SDL or fontconfig sources compiled"; fi
if ninja -C "$build" -t deps | grep -E '/(SDL2|fontconfig)/|/(sdl|fontconfig)/'; then
    fail "an object read an SDL or fontconfig header"
fi

library=$build/host/java/libtzgame_jni.so
exports=$(nm -D --defined-only "$library" | awk '$3 ~ /^(JNI_OnLoad$|Java_)/ { print $3 }')
grep -qx JNI_OnLoad <<<"$exports" || fail "no JNI_OnLoad in $library"
# Each native method of the shell's classes (host/java and host/android/src/main; the
# Robolectric tests' probes live in a test library) has its entry.
while read -r java; do
    class=${java#"$root"/host/java/}
    class=${class#"$root"/host/android/src/main/java/}
    class=${class%.java}
    declarations='s/^\s*\([a-z]\+\s\+\)*native\s\+[][A-Za-z_.]\+\s\+\(\w\+\)\s*(.*/\2/p'
    for method in $(sed -n "$declarations" "$java"); do
        grep -qx "Java_${class//\//_}_$method" <<<"$exports" \
            || fail "no export for the native ${class//\//.}.$method"
    done
done < <(find "$root/host/java" "$root/host/android/src/main" -name '*.java')
if readelf -d "$library" | grep -iE 'NEEDED.*(SDL|fontconfig)'; then
    fail "links SDL or fontconfig"
fi
if ldd "$library" | grep -iE 'SDL|fontconfig'; then fail "loads SDL or fontconfig"; fi
readelf -d "$library" | grep -q 'NEEDED.*\[liblog\.so\]' || fail "does not link liblog"
readelf -d "$library" | grep -q 'NEEDED.*\[libOpenSLES\.so\]' || fail "does not link OpenSL ES"
# AAudio is looked up at run time, so the library still loads before Android 8.
if readelf -d "$library" | grep -q 'NEEDED.*aaudio'; then fail "links AAudio at load time"; fi
grep -qa 'libaaudio\.so' "$library" || fail "does not look for AAudio"

echo "android-dry-run: passed in $build"
echo "JNI exports ($(wc -l <<<"$exports")):"
sed 's/^/  /' <<<"$exports"
echo "needed:"
readelf -d "$library" | sed -n 's/.*NEEDED.*\[\(.*\)\]/  \1/p'
