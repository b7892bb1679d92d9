// The native method of org.TzEngine.TzWebTools, the shell's web tools class.
#include <jni.h>

#include "app/JavaText.h"
#include "engine/window/MessageBox.h"

extern "C" {

// Shows the engine's message box with the text as its title and "Sfs" as its message (a
// probe the shell uses to see that the library answers). A null text gives an empty title.
JNIEXPORT void JNICALL Java_org_TzEngine_TzWebTools_nativeTestr(JNIEnv* env, jobject /*self*/,
                                                                jstring text) {
    engine::showMessageBox(javaToUtf8(env, text), "Sfs");
}

}  // extern "C"
