// Events as the window system gives them to the window host, for the tests that play
// them into a real window.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace testing_support {

// A move, a press or a release of the left button at the middle of the window's square
// for screen pixel (x, y) at the scale.
inline SDL_Event pointer_event(Uint32 type, int scale, int x, int y) {
  SDL_Event event{};
  event.type = type;
  const int window_x = scale * x + scale / 2;
  const int window_y = scale * y + scale / 2;
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = window_x;
    event.motion.y = window_y;
  } else {
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = window_x;
    event.button.y = window_y;
  }
  return event;
}

// The window closed.
inline SDL_Event quit_event() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  return event;
}

// A timer thread plays the events in batches, a quarter of a second apart, so that the
// program reads each batch before the next comes even on a machine busy with other
// tests. A batch enters the queue in one step, as events that came together would.
struct PlayedEvents {
  struct Batch {
    std::vector<SDL_Event> events;
    std::function<void()> action;
  };
  std::vector<Batch> batches;
  std::size_t next = 0;

  void add(std::vector<SDL_Event> batch) { batches.push_back(Batch{std::move(batch), {}}); }
  void add_action(std::function<void()> action) { batches.push_back(Batch{{}, std::move(action)}); }
  bool all_played() const { return next == batches.size(); }
};

inline Uint32 play_next_batch(Uint32 interval, void* param) {
  auto* played = static_cast<PlayedEvents*>(param);
  if (played->all_played()) return 0;
  PlayedEvents::Batch& batch = played->batches[played->next++];
  if (batch.action) batch.action();
  SDL_PeepEvents(batch.events.data(), static_cast<int>(batch.events.size()), SDL_ADDEVENT,
                 SDL_FIRSTEVENT, SDL_LASTEVENT);
  return interval;
}

}  // namespace testing_support
