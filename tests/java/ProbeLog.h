// What the JVM tests' probe natives share: the engine's log, captured, and what they read of
// the running game.
#pragma once

#include <jni.h>

#include <string>

namespace probe {

// Captures the engine's log from here on (also restarts the capture).
void captureLog();
// The lines logged since the last call (or the capture start), each ending in "\n".
std::string takeLog();
// A Java byte array of `bytes`, as they are.
jbyteArray toBytes(JNIEnv* env, const std::string& bytes);
// The content of the field that has the input method, a line feed, then its composing text.
std::string fieldText();
// Counts the back and menu keys the game is told of from the first call on.
void watchKeys();
// "back=<n> menu=<n>" since watchKeys.
std::string keyCounts();
// The null audio backend's calls since the last call, one a line.
std::string audioCalls();

}  // namespace probe
