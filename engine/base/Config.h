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

// The server connection's deadlines (TzDataTransThread::Timeouts; a host or a test may set
// others). A phone loses its network without a word, so every wait ends:
// - resolving the host name and connecting, together, in milliseconds;
// - a reply, in milliseconds: no byte received that long after a heartbeat went out;
// - TCP keepalive on an idle connection: first probe after IDLE s, then every INTERVAL s,
//   COUNT unanswered ends it (about 11 s of silence in all);
// - TCP_USER_TIMEOUT: data sent and not acknowledged for that many milliseconds.
#define ENGINE_NET_CONNECT_TIMEOUT_MS 8000
#define ENGINE_NET_REPLY_TIMEOUT_MS 10000
#define ENGINE_NET_KEEPALIVE_IDLE_S 5
#define ENGINE_NET_KEEPALIVE_INTERVAL_S 2
#define ENGINE_NET_KEEPALIVE_COUNT 3
#define ENGINE_NET_USER_TIMEOUT_MS 10000

// The game's own font name that texts, titles and edit boxes use unless given one.
#define ENGINE_DEFAULT_FONT "MarkerFelt-Wide"

// Font used when a font name does not match any installed font; covers Chinese text.
#define ENGINE_FALLBACK_FONT "WenQuanYi Zen Hei"

// Default limits of any image decoded or made (engine::Image::setLimits changes them): 4096
// pixels a side and 32 MiB of RGBA pixels (an 8-megapixel picture), well under what a phone
// lets one app hold.
#define ENGINE_IMAGE_MAX_SIDE 4096
#define ENGINE_IMAGE_MAX_BYTES (32u * 1024 * 1024)
