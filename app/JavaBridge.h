// Calls from native code into the game's Java shell, through the Java VM that JNI_OnLoad
// stored (tzAppSetJavaVM, app/AppEntry.h).
//
// Every query looks its static Java method up again on each call; when the VM is not set,
// the class or the method is missing, or the method throws, the query takes its neutral
// result (empty text, 0, false). Java classes and methods called:
//
//   VnGetAppName           com.vornap.mkrb/vnCmwap      getAppName   ()Ljava/lang/String;
//   getAndroidAppFenBao    com.vornap.mkrb/vnUpdateApk  getFeoBao    (I)Ljava/lang/String;
//   getAndroidAppFenBaoId  com.vornap.mkrb/vnUpdateApk  getFeoBaoID  ()I
//   isEmulator             com.vornap.mkrb/vnCmwap      isEmulator   ()I
//   AndroidOpenUrl         org.TzEngine/TzWebTools      openUrl      (Ljava/lang/String;)V
//   AndroidSetKeyboard     org.TzEngine/TzInput         keyboardRequested  (ZII)V
//
// Text crosses as UTF-8 here and UTF-16 there (app/JavaText.h). In a build without the
// JDK's jni.h every query takes the method-missing path.
//
// The calling thread is attached to the VM when it is not already. Main thread in this
// library (AndroidOpenUrl, from the openUrl script function).
#pragma once

#include "core/TzString.h"

// printf-style trace line: formatted into 1024 bytes (longer output is cut at 1023
// characters), then TzDetectLog::pushLog(text) and popLog().
void vnLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The shell's application name. While the cached name is empty, asks getAppName (logging
// "jni:getAppName functionexists! " or "jni:getAppName function do not exists! ") and
// caches the answer. Returns a copy of the cache.
TzEngine::TzString VnGetAppName();

// Always 0.
int VnGetAppPlatformType();

// The channel text for n from getFeoBao, logged as "feobao return:%s"; empty when the
// method is missing. Never cached. Logs "jni:getFeoBao functionexists! " or
// "jni:getFeoBao function do not exists! ".
TzEngine::TzString getAndroidAppFenBao(int n);

// The channel id. Only the first call asks getFeoBaoID (logging its found or missing line)
// and caches the answer; every call returns the cache (0 when that query failed).
int getAndroidAppFenBaoId();

// isEmulator returned non-zero; false when the method is missing. Logs nothing.
bool isEmulator();

// Asks the shell to open url. Null url or missing method: nothing (the VM is not touched
// for a null url). Logs nothing.
void AndroidOpenUrl(const char* url);

// Tells the shell what the soft keyboard was asked for: shown or hidden, and the keyboard
// and return-key kinds (the toolkit's VNKeyboardType and VNReturnKeyType values). Nothing
// when the method is missing. Logs nothing. Main thread (the input-method dispatcher's
// keyboard listener, installed by the JNI glue).
void AndroidSetKeyboard(bool visible, int keyboardType, int returnKeyType);

// Always false; host and port are left untouched.
bool isCMWAP(char* host, int* port);

// Do nothing on this platform.
void upDateApk();
void delApk();
void SetAndroidTalkMsg(const char* text);

// Tests only: forgets the cached application name and channel id.
void javaBridgeResetForTesting();
