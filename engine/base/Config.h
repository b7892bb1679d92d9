// Every compile-time switch of the engine, one line each.
#pragma once

// Built with the Android NDK: the Java shell owns the surface and the input; no SDL, no
// fontconfig (the android/ backend folders stand in).
#if defined(__ANDROID__)
#define ENGINE_ANDROID 1
#else
#define ENGINE_ANDROID 0
#endif

// Design resolution of the game, in points.
#define ENGINE_DESIGN_WIDTH 800
#define ENGINE_DESIGN_HEIGHT 480

// Frames per second the director paces itself to unless told otherwise.
#define ENGINE_DEFAULT_FPS 30

// Largest received packet body the engine's users accept, in bytes.
#define ENGINE_MAX_PACKET_BYTES (1024 * 1024)

// Font used when a font name does not match any installed font; covers Chinese text.
#define ENGINE_FALLBACK_FONT "WenQuanYi Zen Hei"
