// The engine's log, captured for the JVM tests' probe natives.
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

}  // namespace probe
