// Random use of the whole program: a bounded number of steps for a few seeds here;
// scripts/monkey.sh runs one long session (VGASPRITE_MONKEY_STEPS, VGASPRITE_MONKEY_SEED,
// VGASPRITE_MONKEY_TRACE=1 for every step on stderr).
#include "monkey/monkey.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "support/unprivileged.h"

namespace {

constexpr long steps_per_seed = 2500;

long environment_number(const char* name, long otherwise) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : otherwise;
}

void use_at_random(unsigned seed);

class RandomUse : public ::testing::TestWithParam<unsigned> {};

// As a user whom a read-only file stops, also when the tests run as root.
TEST_P(RandomUse, BreaksNothingOnAnyScreen) {
  testing_support::as_unprivileged_user({}, [] { use_at_random(GetParam()); });
}

void use_at_random(unsigned seed) {
  monkey::Settings settings;
  settings.seed = static_cast<unsigned>(environment_number("VGASPRITE_MONKEY_SEED", seed));
  settings.steps = environment_number("VGASPRITE_MONKEY_STEPS", steps_per_seed);
  settings.trace = environment_number("VGASPRITE_MONKEY_TRACE", 0) != 0;

  const monkey::Report report = monkey::run_monkey(settings);
  std::cout << monkey::summary(settings, report) << "\n";
  ASSERT_EQ(report.failure, "");
  EXPECT_EQ(report.steps, settings.steps);
  // The steps are only worth their time if they reach every screen; the exit picture
  // needs a yes to the EXIT question, which a short session may not give.
  for (int s = 0; s < monkey::screen_count; ++s) {
    const auto screen = static_cast<monkey::Screen>(s);
    if (screen == monkey::Screen::exit_picture) continue;
    EXPECT_GT(report.steps_on[static_cast<std::size_t>(s)], 0) << monkey::screen_name(screen);
  }
}

INSTANTIATE_TEST_SUITE_P(Monkey, RandomUse, ::testing::Values(1u, 2u, 3u));

}  // namespace
