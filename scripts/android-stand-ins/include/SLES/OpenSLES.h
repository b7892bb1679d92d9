/* Stand-in for the NDK's header: the declarations the engine uses, as the NDK spells them.
   The interface tables hold only the members the engine calls. */
#pragma once
#include <stdint.h>
#ifdef __cplusplus
extern "C" {
#endif
typedef uint32_t SLuint32;
typedef SLuint32 SLboolean;
typedef SLuint32 SLresult;
#define SL_BOOLEAN_FALSE ((SLboolean)0x00000000)
#define SL_BOOLEAN_TRUE ((SLboolean)0x00000001)
#define SL_RESULT_SUCCESS ((SLuint32)0x00000000)
#define SL_DATALOCATOR_OUTPUTMIX ((SLuint32)0x00000004)
#define SL_DATAFORMAT_PCM ((SLuint32)0x00000002)
#define SL_PCMSAMPLEFORMAT_FIXED_16 ((SLuint32)0x0010)
/* Speaker values are bits to be combined: left | right = 0x3 for stereo. */
#define SL_SPEAKER_FRONT_LEFT ((SLuint32)0x00000001)
#define SL_SPEAKER_FRONT_RIGHT ((SLuint32)0x00000002)
#define SL_SPEAKER_FRONT_CENTER ((SLuint32)0x00000004)
#define SL_BYTEORDER_LITTLEENDIAN ((SLuint32)0x00000002)
/* Play states are plain values, not bits: 3 means playing, not stopped and paused together. */
#define SL_PLAYSTATE_STOPPED ((SLuint32)0x00000001)
#define SL_PLAYSTATE_PAUSED ((SLuint32)0x00000002)
#define SL_PLAYSTATE_PLAYING ((SLuint32)0x00000003)
typedef const struct SLInterfaceID_ { SLuint32 time_low; } * SLInterfaceID;
typedef struct SLEngineOption_ {
    SLuint32 feature;
    SLuint32 data;
} SLEngineOption;
/* The untyped pointers lead to structs whose first field is a type tag, which tells the receiver
   how to read the rest. Keep locatorType and formatType first. */
typedef struct SLDataSource_ {
    void* pLocator;
    void* pFormat;
} SLDataSource;
typedef struct SLDataSink_ {
    void* pLocator;
    void* pFormat;
} SLDataSink;
typedef struct SLDataFormat_PCM_ {
    SLuint32 formatType;
    SLuint32 numChannels;
    /* In millihertz, as OpenSL ES counts: 44.1 kHz is 44100000. */
    SLuint32 samplesPerSec;
    SLuint32 bitsPerSample;
    SLuint32 containerSize;
    SLuint32 channelMask;
    SLuint32 endianness;
} SLDataFormat_PCM;
struct SLObjectItf_;
/* A pointer to a pointer to the function table, so a call reads (*object)->Realize(object, ...). */
typedef const struct SLObjectItf_* const* SLObjectItf;
typedef struct SLDataLocator_OutputMix {
    SLuint32 locatorType;
    SLObjectItf outputMix;
} SLDataLocator_OutputMix;
struct SLObjectItf_ {
    /* Must succeed before GetInterface is used; with SL_BOOLEAN_FALSE it returns only when done. */
    SLresult (*Realize)(SLObjectItf self, SLboolean async);
    /* pInterface takes the address of the interface variable. Being void*, it gets no compiler
       check against iid. */
    SLresult (*GetInterface)(SLObjectItf self, const SLInterfaceID iid, void* pInterface);
    void (*Destroy)(SLObjectItf self);
};
struct SLEngineItf_;
typedef const struct SLEngineItf_* const* SLEngineItf;
struct SLEngineItf_ {
    /* The last two arrays run in parallel, with numInterfaces entries each. */
    SLresult (*CreateAudioPlayer)(SLEngineItf self, SLObjectItf* pPlayer, SLDataSource* pAudioSrc,
                                  SLDataSink* pAudioSnk, SLuint32 numInterfaces,
                                  const SLInterfaceID* pInterfaceIds,
                                  const SLboolean* pInterfaceRequired);
    SLresult (*CreateOutputMix)(SLEngineItf self, SLObjectItf* pMix, SLuint32 numInterfaces,
                                const SLInterfaceID* pInterfaceIds,
                                const SLboolean* pInterfaceRequired);
};
struct SLPlayItf_;
typedef const struct SLPlayItf_* const* SLPlayItf;
struct SLPlayItf_ {
    SLresult (*SetPlayState)(SLPlayItf self, SLuint32 state);
};
extern const SLInterfaceID SL_IID_ENGINE;
extern const SLInterfaceID SL_IID_PLAY;
SLresult slCreateEngine(SLObjectItf* pEngine, SLuint32 numOptions,
                        const SLEngineOption* pEngineOptions, SLuint32 numInterfaces,
                        const SLInterfaceID* pInterfaceIds, const SLboolean* pInterfaceRequired);
#ifdef __cplusplus
}
#endif
