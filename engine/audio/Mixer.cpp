/*
 * Mixes one music stream and a bounded set of effect voices into 16-bit frames, which a sink pulls
 * through render(). Effects are decoded whole by decodeSound() and shared by their voices, while
 * music is decoded piecemeal into a ring buffer, first by playMusic() and then by a feeder thread
 * running decodeAhead(). m_mutex guards the voices, volumes, pause flags and idle count, and
 * render() holds it while mixing, so decoding is kept outside it. m_feederMutex guards the
 * feeder's two flags; it may be taken while m_mutex is held, never the other way round.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/AudioPlayer.h"
#include "engine/base/LogOnce.h"

namespace engine {
namespace {

constexpr size_t kDecodeChunkFrames = 1024;
// How often the feeder tops up the music's buffer of a third of a second: a sixth of it,
// which leaves more than a quarter of a second for a late wake-up.
constexpr auto kFeederInterval = std::chrono::milliseconds(50);
// render() works in blocks of this size so that its scratch buffers fit on the stack however many
// frames are asked for.
constexpr size_t kRenderBlockFrames = 256;

// Converts interleaved frames of one format to another, chunk by chunk: channels first (a
// mono source feeds every channel, a mono output averages every source channel, otherwise
// channel c takes source channel c or the last one), then the rate by linear interpolation
// between neighbouring frames; the last frame of a chunk is kept for the next one.
class FormatConverter {
public:
    // m_step is how many input frames one output frame advances: 22050 Hz into 44100 Hz gives 0.5,
    // 44100 into 22050 gives 2.
    FormatConverter(AudioFormat in, AudioFormat out)
        : m_in(in),
          m_out(out),
          m_step(static_cast<double>(in.sampleRate) / out.sampleRate),
          m_previous(out.channels) {}

    // Appends the output frames of `frames` input frames to `out`.
    void convert(const float* in, size_t frames, std::vector<float>& out) {
        if (frames == 0) return;
        const int channels = m_out.channels;
        m_mapped.resize(frames * channels);
        for (size_t f = 0; f < frames; ++f)
            mapChannels(in + f * m_in.channels, &m_mapped[f * channels]);
        // Output stops short of the chunk's last frame, because interpolating from it needs the
        // first frame of the next chunk. With a step of 0.5 and a first chunk of 4 frames,
        // positions 0 to 2.5 are written (6 frames) and m_time is left at 3.
        const double last = static_cast<double>(frames) - 1;
        while (m_time < last) {
            const double whole = std::floor(m_time);
            const auto fraction = static_cast<float>(m_time - whole);
            const auto index = static_cast<long>(whole);  // -1: the previous chunk's last frame
            const float* a = index < 0 ? m_previous.data() : &m_mapped[index * channels];
            const float* b = &m_mapped[(index + 1) * channels];
            for (int c = 0; c < channels; ++c) out.push_back(a[c] + (b[c] - a[c]) * fraction);
            m_time += m_step;
        }
        // Rebases the position onto the next chunk: 3 - 4 = -1, the frame saved in m_previous. The
        // loop leaves m_time at `last` or later, so this is never below -1 and one saved frame is
        // enough.
        m_time -= static_cast<double>(frames);
        std::copy_n(&m_mapped[(frames - 1) * channels], channels, m_previous.begin());
        m_started = true;
    }

    // Appends the frames still held back after the last input frame.
    void finish(std::vector<float>& out) {
        if (!m_started) return;
        // Nothing follows to blend towards, so the held frame is repeated: from -1 with a step of
        // 0.5 it is written twice, which brings 4 input frames to 8 output frames.
        for (; m_time < 0; m_time += m_step)
            out.insert(out.end(), m_previous.begin(), m_previous.end());
    }

private:
    // Stereo (0.2, 0.6) becomes mono 0.4; stereo into four channels takes source channels 0, 1, 1,
    // 1.
    void mapChannels(const float* in, float* out) const {
        if (m_out.channels == 1 && m_in.channels > 1) {
            float sum = 0;
            for (int c = 0; c < m_in.channels; ++c) sum += in[c];
            out[0] = sum / m_in.channels;
            return;
        }
        for (int c = 0; c < m_out.channels; ++c) out[c] = in[std::min(c, m_in.channels - 1)];
    }

    AudioFormat m_in;
    AudioFormat m_out;
    double m_step;
    double m_time = 0;  // position of the next output frame, in input frames of this chunk
    bool m_started = false;
    std::vector<float> m_previous;
    std::vector<float> m_mapped;
};

}  // namespace

// The music: a decoder and the buffer render() drains. One thread fills it (fill(), which
// decodes), the sink's thread drains it (take()); the two meet only at the atomic counts.
class Mixer::MusicStream {
public:
    // Later initialisers read m_decoder and m_capacity, so both must stay declared ahead of the
    // members built from them. At 48000 Hz the ring holds 16000 + 1024 = 17024 frames.
    MusicStream(std::unique_ptr<SoundDecoder> decoder, bool loop, AudioFormat output)
        : m_decoder(std::move(decoder)),
          m_converter(m_decoder->format(), output),
          m_loop(loop),
          m_channels(output.channels),
          m_capacity(static_cast<size_t>(output.sampleRate / 3) + kDecodeChunkFrames),
          m_ring(m_capacity * output.channels),
          m_chunk(kDecodeChunkFrames * m_decoder->format().channels) {}

    // Decodes until the ring is full or the decoder has run dry; what did not fit stays in
    // m_pending for the next call. The mutex keeps two fillers apart, and take() does not use it,
    // so draining never waits for a decode.
    void fill() {
        std::lock_guard<std::mutex> lock(m_fillMutex);
        while (true) {
            if (!pushPending()) return;
            if (m_decoderDone) {
                // Reached only once the tail from finish() is in the ring too, so playedOut()
                // cannot turn true with frames still in m_pending.
                m_playedIn.store(true, std::memory_order_release);
                return;
            }
            const size_t frames = m_decoder->read(m_chunk.data(), kDecodeChunkFrames);
            if (frames == 0) {
                // A looping stream that gave nothing in a whole pass would spin.
                if (m_loop && m_framesThisPass > 0 && m_decoder->rewind()) {
                    // The converter is neither finished nor reset here, so the last frame of one
                    // pass is interpolated into the first of the next.
                    m_framesThisPass = 0;
                    continue;
                }
                m_converter.finish(m_pending);
                m_decoderDone = true;
                continue;
            }
            m_framesThisPass += frames;
            m_converter.convert(m_chunk.data(), frames, m_pending);
        }
    }

    // Returns fewer than `frames`, possibly 0, when the ring runs short; mixBlock() leaves the
    // rest without music.
    size_t take(float* out, size_t frames) {
        const size_t read = m_read.load(std::memory_order_relaxed);
        const size_t count = std::min(frames, m_written.load(std::memory_order_acquire) - read);
        // The counts keep growing and only the slot index wraps: with 17024 slots, 100 frames from
        // count 17000 come from slots 17000 to 17023, then 0 to 75.
        for (size_t f = 0; f < count; ++f) {
            std::copy_n(&m_ring[((read + f) % m_capacity) * m_channels], m_channels,
                        out + f * m_channels);
        }
        // Pairs with the acquire in pushPending(): slots are handed back only after they have been
        // copied out.
        m_read.store(read + count, std::memory_order_release);
        return count;
    }

    bool decodedWhole() const { return m_playedIn.load(std::memory_order_acquire); }

    // An empty ring alone may just mean the feeder is late, so the end also needs m_playedIn,
    // after which m_written no longer changes.
    bool playedOut() const {
        return m_playedIn.load(std::memory_order_acquire) &&
               m_written.load(std::memory_order_acquire) == m_read.load(std::memory_order_acquire);
    }

private:
    // Moves converted frames into the ring; false while some still wait for room.
    bool pushPending() {
        const size_t pendingFrames = (m_pending.size() - m_pendingAt) / m_channels;
        const size_t written = m_written.load(std::memory_order_relaxed);
        const size_t room = m_capacity - (written - m_read.load(std::memory_order_acquire));
        const size_t count = std::min(room, pendingFrames);
        for (size_t f = 0; f < count; ++f) {
            std::copy_n(&m_pending[m_pendingAt + f * m_channels], m_channels,
                        &m_ring[((written + f) % m_capacity) * m_channels]);
        }
        // Published after the copy, so take() never sees a count that covers slots not yet
        // written.
        m_written.store(written + count, std::memory_order_release);
        m_pendingAt += count * m_channels;
        if (count < pendingFrames) return false;
        m_pending.clear();
        m_pendingAt = 0;
        return true;
    }

    std::mutex m_fillMutex;
    std::unique_ptr<SoundDecoder> m_decoder;
    FormatConverter m_converter;
    const bool m_loop;
    const int m_channels;
    const size_t m_capacity;  // frames
    std::vector<float> m_ring;
    std::vector<float> m_chunk;
    std::vector<float> m_pending;  // converted, not yet in the ring
    size_t m_pendingAt = 0;
    size_t m_framesThisPass = 0;
    bool m_decoderDone = false;
    std::atomic<size_t> m_written{0};  // frames ever written / read
    std::atomic<size_t> m_read{0};
    std::atomic<bool> m_playedIn{false};  // every frame is in the ring
};

Mixer::Mixer(const AudioFormat& output) : m_format(output) {
    // playEffect() keeps the number of voices within this, so adding one never reallocates.
    m_voices.reserve(kMaxEffectVoices);
}

Mixer::~Mixer() {
    {
        // Set under the mutex so that the feeder cannot miss it between testing its wait condition
        // and going to sleep. The join below must finish before the members the thread uses are
        // destroyed.
        std::lock_guard<std::mutex> lock(m_feederMutex);
        m_feederStop = true;
    }
    m_feederWake.notify_all();
    if (m_feeder.joinable()) m_feeder.join();
}

std::shared_ptr<const Sound> Mixer::decodeSound(SoundDecoder& decoder,
                                                const std::string& name) const {
    auto sound = std::make_shared<Sound>();
    sound->channels = m_format.channels;
    FormatConverter converter(decoder.format(), m_format);
    std::vector<float> chunk(kDecodeChunkFrames * decoder.format().channels);
    // Counted in source frames, before rate conversion; each read asks for no more than what is
    // left of it.
    const size_t limit = static_cast<size_t>(kMaxEffectSeconds) * decoder.format().sampleRate;
    size_t total = 0;
    while (size_t frames =
               decoder.read(chunk.data(), std::min(kDecodeChunkFrames, limit - total))) {
        converter.convert(chunk.data(), frames, sound->samples);
        total += frames;
        if (total == limit) {
            logOncePerFile(name, "Audio: %s is longer than %d s; the effect is cut there",
                           name.c_str(), kMaxEffectSeconds);
            break;
        }
    }
    converter.finish(sound->samples);
    ENGINE_FAIL_COND_V_ONCE(sound->samples.empty(), nullptr, name, "Audio: %s holds no sound",
                            name.c_str());
    sound->samples.shrink_to_fit();
    return sound;
}

void Mixer::playMusic(std::unique_ptr<SoundDecoder> decoder, bool loop) {
    auto stream = std::make_shared<MusicStream>(std::move(decoder), loop, m_format);
    // Filled before the lock is taken, so render() is not held up by decoding and finds music
    // waiting once the stream is in place.
    stream->fill();
    std::shared_ptr<MusicStream> previous;  // let go of outside the lock
    std::lock_guard<std::mutex> lock(m_mutex);
    previous = std::move(m_music);
    m_music = std::move(stream);
    m_musicPaused = false;
    wakeFeeder();
}

void Mixer::stopMusic() {
    // Declared before the guard, so it is destroyed after the unlock. The feeder may still hold
    // the stream inside decodeAhead(), which keeps it alive until that fill() returns.
    std::shared_ptr<MusicStream> previous;
    std::lock_guard<std::mutex> lock(m_mutex);
    previous = std::move(m_music);
}

void Mixer::pauseMusic() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_musicPaused = true;
}

void Mixer::resumeMusic() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_musicPaused = false;
    }
    // While the music is paused the feeder may be sleeping without a timeout, so it must be woken
    // to top up the ring again.
    wakeFeeder();
}

bool Mixer::isMusicPlaying() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_music && !m_music->playedOut();
}

unsigned Mixer::playEffect(std::shared_ptr<const Sound> sound, bool loop) {
    // mixBlock() steps through the samples by the output's channel count, so a sound with another
    // count would be misread or overrun.
    if (!sound || sound->channels != m_format.channels) return 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Voices that ended during render() hold their slots until they are cleared here.
    dropFinishedVoices();
    if (static_cast<int>(m_voices.size()) >= kMaxEffectVoices) return 0;
    Voice voice;
    voice.id = m_nextEffectId++;
    // 0 means a failed play, so the counter skips it when it wraps.
    if (m_nextEffectId == 0) m_nextEffectId = 1;
    voice.sound = std::move(sound);
    voice.loop = loop;
    m_voices.push_back(std::move(voice));
    return m_voices.back().id;
}

void Mixer::stopEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Voice& voice : m_voices) {
        if (voice.id == id) voice.finished = true;
    }
    dropFinishedVoices();
}

void Mixer::stopEffectsOf(const Sound* sound) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Voice& voice : m_voices) {
        if (voice.sound.get() == sound) voice.finished = true;
    }
    dropFinishedVoices();
}

void Mixer::stopAllEffects() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_voices.clear();
}

int Mixer::playingEffects() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(std::count_if(m_voices.begin(), m_voices.end(),
                                          [](const Voice& voice) { return !voice.finished; }));
}

void Mixer::setMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_musicVolume = AudioPlayer::clampVolume(volume);
}

void Mixer::setEffectsVolume(float volume) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_effectsVolume = AudioPlayer::clampVolume(volume);
}

// Pauses the voices present now; an effect started afterwards plays. The music flag is the one
// pauseMusic() sets, so resumeAll() clears either pause.
void Mixer::pauseAll() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_musicPaused = true;
    for (Voice& voice : m_voices) voice.paused = true;
}

void Mixer::resumeAll() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_musicPaused = false;
        for (Voice& voice : m_voices) voice.paused = false;
    }
    wakeFeeder();
}

// The caller holds m_mutex, which is not recursive; hasSoundToPlay() is the form that locks.
bool Mixer::soundToPlay() const {
    if (m_music && !m_musicPaused && !m_music->playedOut()) return true;
    return std::any_of(m_voices.begin(), m_voices.end(),
                       [](const Voice& voice) { return !voice.finished && !voice.paused; });
}

bool Mixer::hasSoundToPlay() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return soundToPlay();
}

void Mixer::restartIdleCount() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_idleSince = m_renderedFrames;
    m_idleReported = false;
}

uint64_t Mixer::renderedFrames() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_renderedFrames;
}

// Mixing only marks voices finished, and erasing them is left to playEffect() and the stop calls,
// so render() itself frees no sound. The caller holds m_mutex.
void Mixer::dropFinishedVoices() {
    m_voices.erase(std::remove_if(m_voices.begin(), m_voices.end(),
                                  [](const Voice& voice) { return voice.finished; }),
                   m_voices.end());
}

void Mixer::render(int16_t* out, size_t frames) {
    const int channels = m_format.channels;
    // The output format must have at most kMaxSoundChannels channels, or this buffer and the one
    // in mixBlock() overflow.
    float mix[kRenderBlockFrames * kMaxSoundChannels];
    bool becameIdle = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const uint64_t end = m_renderedFrames + frames;
        const bool sounded = soundToPlay();  // a sound that ends in these frames counts
        while (frames > 0) {
            const size_t block = std::min(frames, kRenderBlockFrames);
            const size_t samples = block * channels;
            mixBlock(mix, block);
            for (size_t i = 0; i < samples; ++i) {
                // Summed sounds can pass full scale, and casting an out-of-range float is
                // undefined, hence the clamp first: 0.5 gives 16384, while 1.0 and 1.5 both end at
                // 32767.
                const float scaled = std::nearbyint(mix[i] * 32768.0f);
                out[i] = static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
            }
            out += samples;
            frames -= block;
        }
        // Silence is measured in rendered frames, not clock time, and m_idleReported limits the
        // report to one per silent spell.
        const auto idleFrames = static_cast<uint64_t>(kIdleSeconds * m_format.sampleRate);
        if (sounded || soundToPlay()) {
            m_idleSince = end;
            m_idleReported = false;
        } else if (!m_idleReported && end - m_idleSince >= idleFrames) {
            m_idleReported = becameIdle = true;
        }
        m_renderedFrames = end;
    }
    // Called after the unlock, so the callback can use mixer methods that take m_mutex without
    // deadlocking.
    if (becameIdle && m_onIdle) m_onIdle();
}

void Mixer::mixBlock(float* mix, size_t frames) {
    const int channels = m_format.channels;
    std::fill_n(mix, frames * channels, 0.0f);
    if (m_music && !m_musicPaused) {
        float music[kRenderBlockFrames * kMaxSoundChannels];
        const size_t got = m_music->take(music, frames) * channels;
        for (size_t i = 0; i < got; ++i) mix[i] += music[i] * m_musicVolume;
    }
    for (Voice& voice : m_voices) {
        if (voice.finished || voice.paused) continue;
        const std::vector<float>& samples = voice.sound->samples;
        const size_t length = voice.sound->frames();
        size_t done = 0;
        while (done < frames) {
            // A loop wraps inside the block: a 100-frame sound at position 90 fills 256 frames as
            // 10 + 100 + 100 + 46. The sound must not be empty, or a looping voice would never
            // leave this loop; decodeSound() returns null rather than an empty one.
            if (voice.position == length) {
                if (!voice.loop) {
                    voice.finished = true;
                    break;
                }
                voice.position = 0;
            }
            const size_t count = std::min(frames - done, length - voice.position);
            const float* from = &samples[voice.position * channels];
            float* to = mix + done * channels;
            for (size_t i = 0; i < count * channels; ++i) to[i] += from[i] * m_effectsVolume;
            voice.position += count;
            done += count;
        }
        // Catches a sound whose last frame falls exactly on the end of the block, so soundToPlay()
        // stops counting it at once.
        if (voice.position == length && !voice.loop) voice.finished = true;
    }
}

bool Mixer::decodeAhead() {
    std::shared_ptr<MusicStream> music;
    bool paused = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The copied pointer keeps the stream alive if the main thread replaces it while fill()
        // runs without m_mutex.
        music = m_music;
        paused = m_musicPaused;
    }
    if (!music) return false;
    music->fill();
    // False lets the feeder sleep until it is woken. A paused track has still had its ring filled
    // by this call.
    return !paused && !music->decodedWhole();
}

void Mixer::wakeFeeder() {
    {
        std::lock_guard<std::mutex> lock(m_feederMutex);
        m_feederWoken = true;
    }
    m_feederWake.notify_all();
}

void Mixer::startFeeder() {
    if (m_feeder.joinable()) return;
    m_feeder = std::thread([this] {
        std::unique_lock<std::mutex> lock(m_feederMutex);
        const auto woken = [this] { return m_feederStop || m_feederWoken; };
        while (!m_feederStop) {
            // Cleared before decoding, so a wake that arrives during decodeAhead() is still set at
            // the wait and ends it immediately. m_feederMutex is released meanwhile because
            // decodeAhead() takes m_mutex, and playMusic() takes m_feederMutex while holding that
            // one.
            m_feederWoken = false;
            lock.unlock();
            const bool more = decodeAhead();
            lock.lock();
            // Without music to decode it sleeps until a play or a resume wakes it.
            if (more)
                m_feederWake.wait_for(lock, kFeederInterval, woken);
            else
                m_feederWake.wait(lock, woken);
        }
    });
}

}  // namespace engine
