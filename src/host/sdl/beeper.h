// The PC speaker as one queued SDL audio device: a beep is a short square wave.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace host::sdl {

constexpr int beep_sample_rate = 44100;
constexpr int beep_frequency = 896;
constexpr int beep_milliseconds = 100;
constexpr int beep_fade_milliseconds = 4;

// One beep as mono signed 16-bit samples: a square wave that fades in and out so it
// starts and stops without a click.
std::vector<std::int16_t> square_wave_beep(int sample_rate);

// Nothing of the sound starts before the first beep: a run without one never starts
// SDL's audio subsystem (with a thread that wakes ten times a second to look for sound
// cards) and never wakes the sound library. The subsystem then stays until SDL_Quit,
// since stopping it waits for that thread; the device is opened for a beep and closed
// again a while after the last one, because an open device keeps a thread of SDL's busy
// even while it plays nothing. Where there is no sound card, the first beep finds out,
// silently unless verbose, and beeps stay silent from then on.
class Beeper {
 public:
  explicit Beeper(bool verbose = false);
  ~Beeper();
  Beeper(const Beeper&) = delete;
  Beeper& operator=(const Beeper&) = delete;

  // Stops what still sounds and plays one beep.
  void beep();
  // Called now and then while the program waits: closes the device once it has been
  // silent for a while.
  void idle();

 private:
  bool open_device();
  bool give_up(const char* what);
  void close_device();

  bool verbose_;
  SDL_AudioDeviceID device_ = 0;
  bool unavailable_ = false;
  bool driver_told_ = false;
  std::vector<std::int16_t> samples_;
  Uint64 silent_since_ = 0;
};

}  // namespace host::sdl
