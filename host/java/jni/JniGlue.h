// What the JNI entries share: whether the game runs and which thread is the GL thread.
// Strings cross through app/JavaText.h.
//
// The GL thread is the one that last called nativeInit (on a phone the renderer's thread;
// a recreated surface view brings a new one). Entries that draw or touch the engine's
// state run only there; input entries may come from any thread, since they only push onto
// the engine's input queue.
#pragma once

#include <jni.h>

namespace tzjni {

// True once nativeInit started the game; otherwise logs "jni: <entry> before nativeInit,
// ignored" and returns false.
bool started(const char* entry);
// started(), and called on the GL thread; otherwise logs "jni: <entry> off the GL thread,
// ignored" and returns false.
bool onGLThread(const char* entry);

}  // namespace tzjni
