// The native method of org.TzEngine.TzWebTools, the shell's web tools class.
#include <jni.h>

#include <string>

#include "engine/window/MessageBox.h"

extern "C" {

// Shows the engine's message box with the text as its title and "Sfs" as its message (a
// probe the shell uses to see that the library answers). A null text gives an empty title.
JNIEXPORT void JNICALL Java_org_TzEngine_TzWebTools_nativeTestr(JNIEnv* env, jobject /*self*/,
                                                                jstring text) {
    std::string title;
    if (text) {
        if (const char* chars = env->GetStringUTFChars(text, nullptr)) {
            title = chars;
            env->ReleaseStringUTFChars(text, chars);
        }
    }
    engine::showMessageBox(title, "Sfs");
}

}  // extern "C"
