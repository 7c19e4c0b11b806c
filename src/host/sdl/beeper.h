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

// The audio subsystem is started and the device opened for a beep, and both are closed
// again a while after the last one: an open device keeps a thread of SDL's busy even
// while it plays nothing, and the subsystem keeps one looking for new sound cards.
// Where there is no sound card, the first beep finds out, silently unless verbose, and
// beeps stay silent from then on.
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
  void stop_audio();

  bool verbose_;
  SDL_AudioDeviceID device_ = 0;
  bool started_audio_ = false;  // the subsystem is ours to stop with the device
  bool unavailable_ = false;
  std::vector<std::int16_t> samples_;
  Uint64 silent_since_ = 0;
};

}  // namespace host::sdl
