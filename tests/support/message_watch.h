// How long a message stands, looked at once a millisecond of the script's time while
// the program runs: the number of pauses it stood for, to the nearest.
//
//   testing_support::MessageWatch watch([] { return text_shows(18, 1, "SAVING"); });
//   script().press(left);
//   watch.look(script(), 20);
//   script().release();
//   watch.look(script(), 800);
//   run();
//   EXPECT_EQ(watch.pauses(), 2);
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "host/headless/timeline.h"
#include "platform/timer.h"

namespace testing_support {

class MessageWatch {
 public:
  explicit MessageWatch(std::function<bool()> stands)
      : stands_(std::make_shared<std::function<bool()>>(std::move(stands))) {}

  // A look every millisecond for the next milliseconds of the script.
  void look(host::Timeline& script, int milliseconds) {
    for (int i = 0; i < milliseconds; ++i) {
      script.call([this, stands = stands_] {
        if ((*stands)()) ++standing_ms_;
      });
      script.ms(1);
    }
  }

  int pauses() const {
    constexpr int pause_us = static_cast<int>(platform::pause_microseconds);
    return (standing_ms_ * 1000 + pause_us / 2) / pause_us;
  }

 private:
  std::shared_ptr<std::function<bool()>> stands_;
  int standing_ms_ = 0;
};

}  // namespace testing_support
