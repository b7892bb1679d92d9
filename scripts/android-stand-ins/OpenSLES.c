/* Stand-in for the NDK's libOpenSLES.so: the symbols the engine links; no engine starts. */
#include <SLES/OpenSLES.h>
#include <SLES/OpenSLES_Android.h>

static const struct SLInterfaceID_ ids[3];
const SLInterfaceID SL_IID_ENGINE = &ids[0];
const SLInterfaceID SL_IID_PLAY = &ids[1];
const SLInterfaceID SL_IID_ANDROIDSIMPLEBUFFERQUEUE = &ids[2];

SLresult slCreateEngine(SLObjectItf* engine, SLuint32 numOptions, const SLEngineOption* options,
                        SLuint32 numInterfaces, const SLInterfaceID* interfaceIds,
                        const SLboolean* required) {
    (void)engine, (void)numOptions, (void)options, (void)numInterfaces, (void)interfaceIds,
        (void)required;
    return 1;
}
