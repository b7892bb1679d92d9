// The engine's log on Android: each entry becomes one logcat line.
//
// Implements: a LogSink (engine/base/Log.h) writing each entry at its level's priority under the
// tag "tzgame". Does not: split entries longer than logcat's line limit (about 4 KB; the rest is
// cut by logcat).
#pragma once

namespace engine::android {

// Sends the engine's log to logcat from here on (the JNI library calls it when loaded).
void installLogcatSink();

}  // namespace engine::android
