// The animation player: a range of the object buffer shown one object after another at
// one place, forwards or backwards at a speed the user sets, the object moved about the
// lower part of the screen with the mouse.
#pragma once

#include <cstdint>

namespace anim {

struct AnimationState {
  std::uint8_t first_animated_object = 0;  // kept from one opening to the next
  std::uint8_t range_end = 0;              // the last animated object + 1
  std::uint8_t current_animated_object = 0;
  std::uint8_t wait = 5;       // passes between two steps, less one; 0..15; kept
  std::uint8_t countdown = 0;  // kept
  std::uint8_t playing = 0;
  std::uint8_t backward = 0;  // 0 forward ("PLAYNG:"), 1 backward ("REPEAT:")
  std::uint8_t follow_mode = 0;
  std::uint8_t hide_request = 0;
  std::uint8_t leave_request = 0;
  // y * 320 + x of the object's top-left pixel, and where it stood before; kept.
  std::uint16_t object_position = 125 * 320;
  std::uint16_t previous_position = 125 * 320;
};

AnimationState& animation_state();
void reset_animation_state();

// The player from its opening to the user's leaving; needs at least two objects. The
// editor screen is as before when it returns.
void run_animation();

// The pieces of run_animation.
void open_player();
enum class PassOutcome { stay, leave };
PassOutcome player_pass();
void leave_player();

}  // namespace anim
