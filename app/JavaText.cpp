// The app layer sees the JDK's headers only when the build found them.
#if __has_include(<jni.h>)

#include "app/JavaText.h"

#include "engine/text/Utf8.h"

std::string javaToUtf8(JNIEnv* env, jstring text) {
    if (!text) return std::string();
    // Counts UTF-16 units, not characters: U+1F600 counts as 2 here and becomes 4 bytes of UTF-8.
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(&units[0]));
    return engine::utf16ToUtf8(units.data(), units.size());
}

jstring utf8ToJava(JNIEnv* env, const std::string& text) {
    const std::u16string units = engine::utf8ToUtf16(text);
    // The length is passed explicitly, so a zero unit inside the text does not end the Java string
    // early.
    jstring string = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                                    static_cast<jsize>(units.size()));
    if (!string && env->ExceptionCheck()) env->ExceptionClear();
    return string;
}

#endif
