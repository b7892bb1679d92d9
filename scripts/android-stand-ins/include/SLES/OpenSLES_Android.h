/* Stand-in for the NDK's header: the declarations the engine uses, as the NDK spells them. */
#pragma once
#include <SLES/OpenSLES.h>
#ifdef __cplusplus
extern "C" {
#endif
#define SL_DATALOCATOR_ANDROIDSIMPLEBUFFERQUEUE ((SLuint32)0x800007BD)
typedef struct SLDataLocator_AndroidSimpleBufferQueue {
    SLuint32 locatorType;
    SLuint32 numBuffers;
} SLDataLocator_AndroidSimpleBufferQueue;
struct SLAndroidSimpleBufferQueueItf_;
/* The handle points to a pointer to a constant function table, so a call dereferences twice and
   passes the handle again: (*queue)->Enqueue(queue, data, bytes). */
typedef const struct SLAndroidSimpleBufferQueueItf_* const* SLAndroidSimpleBufferQueueItf;
typedef void (*slAndroidSimpleBufferQueueCallback)(SLAndroidSimpleBufferQueueItf caller,
                                                   void* pContext);
struct SLAndroidSimpleBufferQueueItf_ {
    /* size counts bytes, not frames. The queue reads pBuffer in place, so the memory must stay
       valid and unchanged until that buffer has finished playing. */
    SLresult (*Enqueue)(SLAndroidSimpleBufferQueueItf self, const void* pBuffer, SLuint32 size);
    SLresult (*RegisterCallback)(SLAndroidSimpleBufferQueueItf self,
                                 slAndroidSimpleBufferQueueCallback callback, void* pContext);
};
extern const SLInterfaceID SL_IID_ANDROIDSIMPLEBUFFERQUEUE;
#ifdef __cplusplus
}
#endif
