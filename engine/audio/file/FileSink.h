// The file sink: the mixer's output written to a 16-bit PCM WAV file, pulled on demand.
//
// Implements: open() creates the file in the sink's own format (whatever is wanted);
// pull(frames) renders that many frames into it, decoding the music ahead slice by slice;
// while suspended it writes nothing, as a stopped device plays nothing; close() writes the
// header's sizes and closes it. Nothing plays in real time, so what a test pulls
// is exactly what the mixer made, sample for sample.
#pragma once

#include <cstdio>
#include <string>

#include "engine/audio/AudioSink.h"

namespace engine {

class FileSink final : public AudioSink {
public:
    FileSink(std::string path, AudioFormat format) : m_path(std::move(path)), m_format(format) {}
    ~FileSink() override { close(); }

    bool open(const AudioFormat& wanted, AudioFormat& obtained) override;
    void start(Mixer& mixer) override { m_mixer = &mixer; }
    void close() override;
    void suspend() override { m_suspended = true; }
    bool resume() override;
    std::string describe() const override;
    bool pullsInRealTime() const override { return false; }

    // Renders `frames` frames into the file; false (nothing written) while not open and
    // started, or suspended.
    bool pull(size_t frames);
    bool suspended() const { return m_suspended; }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    std::FILE* m_file = nullptr;
    AudioFormat m_format;
    Mixer* m_mixer = nullptr;
    bool m_suspended = false;
    size_t m_frames = 0;
};

}  // namespace engine
