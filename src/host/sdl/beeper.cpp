// The speaker: a queued audio device, a square wave near 896 Hz for each beep.
#include "host/sdl/beeper.h"

#include <algorithm>
#include <cstdio>

#include "host/sdl/chatter.h"

namespace host::sdl {

namespace {

constexpr std::int16_t beep_amplitude = 6000;
// Silence after the tone, so that the device has played the whole fade before the host
// finds the queue empty.
constexpr int trailing_silence_milliseconds = 40;
// How long a silent device stays open, so that a run of beeps opens it once.
constexpr Uint64 close_after_milliseconds = 2000;

}  // namespace

std::vector<std::int16_t> square_wave_beep(int sample_rate) {
  const int count = sample_rate * beep_milliseconds / 1000;
  const int fade = sample_rate * beep_fade_milliseconds / 1000;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // The wave is high in the first half of each period, low in the second.
    const bool high = (2LL * i * beep_frequency / sample_rate) % 2 == 0;
    const int envelope = std::min({fade, i, count - 1 - i});
    const int level = beep_amplitude * envelope / std::max(fade, 1);
    samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(high ? level : -level);
  }
  return samples;
}

Beeper::Beeper(bool verbose) : verbose_(verbose), samples_(square_wave_beep(beep_sample_rate)) {
  samples_.resize(samples_.size() + beep_sample_rate * trailing_silence_milliseconds / 1000, 0);
}

Beeper::~Beeper() {
  close_device();
}

bool Beeper::open_device() {
  if (device_ != 0) return true;
  if (unavailable_) return false;
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    set_sound_library_chatter(verbose_);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return give_up("no audio");
  }
  SDL_AudioSpec wanted{};
  wanted.freq = beep_sample_rate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 512;
  wanted.callback = nullptr;
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) return give_up("no sound device");
  if (verbose_ && !driver_told_) {
    std::fprintf(stderr, "vgasprite: beeps through %s\n", SDL_GetCurrentAudioDriver());
    driver_told_ = true;
  }
  return true;
}

// A device that fails once is not asked for again: each try can take a while.
bool Beeper::give_up(const char* what) {
  if (verbose_) {
    std::fprintf(stderr, "vgasprite: %s, the beeps are silent: %s\n", what, SDL_GetError());
  }
  unavailable_ = true;
  return false;
}

void Beeper::close_device() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void Beeper::beep() {
  if (!open_device()) return;
  SDL_ClearQueuedAudio(device_);
  SDL_QueueAudio(device_, samples_.data(),
                 static_cast<Uint32>(samples_.size() * sizeof(std::int16_t)));
  SDL_PauseAudioDevice(device_, 0);
  silent_since_ = 0;
}

void Beeper::idle() {
  if (device_ == 0 || SDL_GetQueuedAudioSize(device_) > 0) return;
  const Uint64 now = SDL_GetTicks64();
  if (silent_since_ == 0) silent_since_ = now;
  if (now - silent_since_ >= close_after_milliseconds) close_device();
}

}  // namespace host::sdl
