/* Stand-in for the NDK's header: the declarations the engine uses, as the NDK spells them. */
#pragma once
#include <android/api-level.h>
#include <stdint.h>
#ifdef __cplusplus
extern "C" {
#endif
typedef int32_t aaudio_result_t;
typedef int32_t aaudio_direction_t;
typedef int32_t aaudio_format_t;
typedef int32_t aaudio_sharing_mode_t;
typedef int32_t aaudio_performance_mode_t;
typedef int32_t aaudio_data_callback_result_t;
/* Failures are negative, so a caller can compare with AAUDIO_OK or test for a value below zero. */
enum { AAUDIO_OK = 0, AAUDIO_ERROR_DISCONNECTED = -899 };
enum { AAUDIO_DIRECTION_OUTPUT = 0 };
enum { AAUDIO_FORMAT_PCM_I16 = 1 };
enum { AAUDIO_SHARING_MODE_SHARED = 1 };
enum { AAUDIO_PERFORMANCE_MODE_LOW_LATENCY = 12 };
enum { AAUDIO_CALLBACK_RESULT_CONTINUE = 0 };
/* Stream and builder are incomplete types here: callers hold them by pointer only, and get them
   from and return them to the functions below. */
typedef struct AAudioStreamStruct AAudioStream;
typedef struct AAudioStreamBuilderStruct AAudioStreamBuilder;
/* Runs on the audio thread, so it must not block. numFrames counts frames, not samples or bytes:
   192 frames of 16-bit stereo fill 192 * 2 * 2 = 768 bytes of audioData. */
typedef aaudio_data_callback_result_t (*AAudioStream_dataCallback)(AAudioStream* stream,
                                                                   void* userData, void* audioData,
                                                                   int32_t numFrames);
/* The stream must not be stopped or closed from inside this callback; that work belongs on another
   thread. */
typedef void (*AAudioStream_errorCallback)(AAudioStream* stream, void* userData,
                                           aaudio_result_t error);
/* Like the NDK's, the functions exist only from Android 8 (API 26) on: below, an engine
   that calls them directly does not compile. */
#if __ANDROID_API__ >= 26
aaudio_result_t AAudio_createStreamBuilder(AAudioStreamBuilder** builder);
const char* AAudio_convertResultToText(aaudio_result_t returnCode);
void AAudioStreamBuilder_setDirection(AAudioStreamBuilder* builder, aaudio_direction_t direction);
void AAudioStreamBuilder_setFormat(AAudioStreamBuilder* builder, aaudio_format_t format);
void AAudioStreamBuilder_setChannelCount(AAudioStreamBuilder* builder, int32_t channelCount);
/* A setter only records a request in the builder; nothing takes effect before
   AAudioStreamBuilder_openStream. */
void AAudioStreamBuilder_setSampleRate(AAudioStreamBuilder* builder, int32_t sampleRate);
void AAudioStreamBuilder_setSharingMode(AAudioStreamBuilder* builder,
                                        aaudio_sharing_mode_t sharingMode);
void AAudioStreamBuilder_setPerformanceMode(AAudioStreamBuilder* builder,
                                            aaudio_performance_mode_t mode);
void AAudioStreamBuilder_setDataCallback(AAudioStreamBuilder* builder,
                                         AAudioStream_dataCallback callback, void* userData);
void AAudioStreamBuilder_setErrorCallback(AAudioStreamBuilder* builder,
                                          AAudioStream_errorCallback callback, void* userData);
/* On success the stream is open but silent until AAudioStream_requestStart. The builder stays the
   caller's to delete, and deleting it leaves the opened stream alone. */
aaudio_result_t AAudioStreamBuilder_openStream(AAudioStreamBuilder* builder, AAudioStream** stream);
aaudio_result_t AAudioStreamBuilder_delete(AAudioStreamBuilder* builder);
aaudio_result_t AAudioStream_requestStart(AAudioStream* stream);
aaudio_result_t AAudioStream_requestStop(AAudioStream* stream);
/* Ends the stream's life: the pointer must not be used afterwards. */
aaudio_result_t AAudioStream_close(AAudioStream* stream);
/* What the open stream really runs at, which can differ from the request when the builder left the
   rate unspecified. */
int32_t AAudioStream_getSampleRate(AAudioStream* stream);
int32_t AAudioStream_getChannelCount(AAudioStream* stream);
aaudio_format_t AAudioStream_getFormat(AAudioStream* stream);
#endif
#ifdef __cplusplus
}
#endif
