// Script hooks of the application's own events, in the engine table
// (script/pkg/script/AppHooks.pkg):
//
//   engine.onKey(fn)          fn(key), key "back" or "menu": the device's Back or menu key.
//                             Returning true says the script handled it; otherwise Back
//                             does what it does without a hook (app/AppKeys.h).
//   engine.onBackground(fn)   fn(): the game went to the background, after the library's
//                             own steps (music stopped, unused animation frames dropped).
//   engine.onForeground(fn)   fn(): the game is back, after the music plays again.
//
// Each call replaces the function set before and releases it; nil removes it. A function
// belongs to the script engine that was current when it was set: a restarted game (a new
// script engine) starts with none. An error in fn is logged and the game goes on.
// Main thread only.
#pragma once

namespace TzEngine {

// `handler` is a script handler handle, taken over (0 = none).
void scriptOnKey(int handler);
void scriptOnBackground(int handler);
void scriptOnForeground(int handler);

// The application's calls. True when a key hook is set and returned true.
bool callKeyHook(const char* key);
void callBackgroundHook();
void callForegroundHook();

}  // namespace TzEngine
