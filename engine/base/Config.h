// The one configuration header: every compile-time switch, and every constant that more
// than one layer or host relies on, one line each. It sits in the bottom layer so that any
// file may include it, and names nothing above the engine.
#pragma once

// Built with the Android NDK: the Java shell owns the surface and the input; no SDL, no
// fontconfig (the android/ backend folders stand in).
#if defined(__ANDROID__)
#define ENGINE_ANDROID 1
#else
#define ENGINE_ANDROID 0
#endif

// Design resolution of the game, in points; also the hosts' default surface, in pixels.
#define ENGINE_DESIGN_WIDTH 800
#define ENGINE_DESIGN_HEIGHT 480

// Frames per second the director, and the application at launch, pace the game to.
#define ENGINE_DEFAULT_FPS 30

// Largest frame body received from a server, in bytes (1 MiB): a longer length field is a
// protocol error (PacketCodec::kMaxFrameLength).
#define ENGINE_MAX_PACKET_BYTES (1024 * 1024)

// The game's own font name that texts, titles and edit boxes use unless given one.
#define ENGINE_DEFAULT_FONT "MarkerFelt-Wide"

// Font used when a font name does not match any installed font; covers Chinese text.
#define ENGINE_FALLBACK_FONT "WenQuanYi Zen Hei"
