// Text between native code and Java, in one place: UTF-8 here, Java strings (UTF-16) there.
//
// Every JNI entry that takes a string and every call into Java that passes one goes through
// these two, never through JNI's modified-UTF-8 calls (GetStringUTFChars, NewStringUTF):
// those split characters above U+FFFF into two 3-byte surrogate halves, and with JNI checks
// on (every debug build of a phone) the VM aborts on standard UTF-8 handed to them.
// Unpaired surrogates from Java and bytes that are not well-formed UTF-8 from native code
// become U+FFFD; they are never passed on.
//
// Only where the build has the JDK's (or the NDK's) jni.h.
#pragma once

#include <jni.h>

#include <string>

// The string's characters as UTF-8; "" for null.
std::string javaToUtf8(JNIEnv* env, jstring text);

// A new local reference to a Java string of `text`; the caller deletes it. Null when the VM
// is out of memory (its exception is cleared, so the caller may go on).
jstring utf8ToJava(JNIEnv* env, const std::string& text);
