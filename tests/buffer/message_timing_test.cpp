// The messages of the buffer operations: how long each stays (the pauses and beeps, in
// their order), whether the pointer is shown while it stands, and that it is gone after.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "buffer/fixture.h"
#include "buffer/records.h"
#include "buffer/repair.h"
#include "buffer/strip.h"
#include "core/state.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/timer.h"
#include "support/case_name.h"
#include "support/harness.h"
#include "support/screen_checks.h"

namespace {

using buffer_testing::make_object;
using buffer_testing::objects_of_size;
using buffer_testing::show_actual_object;
using buffer_testing::store_objects;
using testing_support::PrintTo;
using testing_support::text_shows;

// Notes every pause as 'P' while the pointer is shown and 'p' while it is hidden, and
// every beep as 'b'; at each pause it also asks whether the message stands.
class TimingHost final : public platform::Host {
 public:
  void wait_frame() override {}
  void wait_frame_start() override {}
  void sleep_microseconds(std::uint32_t microseconds) override {
    if (microseconds != platform::pause_microseconds) return;
    events += platform::machine().mouse.show_counter == 0 ? 'P' : 'p';
    if (message_stands && !message_stands()) ++pauses_without_message;
  }
  void poll() override {}
  void wait_for_key() override {}
  void beep() override { events += 'b'; }
  void video_mode_changed(std::uint8_t) override {}
  void pointer_warped(int, int) override {}

  std::string events;
  std::function<bool()> message_stands;
  int pauses_without_message = 0;
};

enum class Operation { put, put_full, ins, ins_full, delete_all, store_back, next, delete_one };

struct TimingCase {
  const char* name;
  Operation operation;
  const char* events;
  int message_row;
  int message_column;
  const char* message;  // nothing for the operations without one
};

class MessageTiming : public ::testing::TestWithParam<TimingCase> {};

void set_up(Operation operation) {
  switch (operation) {
    case Operation::put_full:
    case Operation::ins_full:
      store_objects(objects_of_size(39, 9), 2);
      break;
    case Operation::store_back:
      store_objects({make_object(9, 1), make_object(8, 2)}, 1);
      buffer::enter_repair();
      break;
    default:
      store_objects({make_object(9, 1), make_object(1, 2), make_object(5, 3)}, 1);
      break;
  }
  if (operation != Operation::store_back) show_actual_object(make_object(4, 7));
}

void perform(Operation operation) {
  switch (operation) {
    case Operation::put:
    case Operation::put_full:
      buffer::put_object();
      return;
    case Operation::ins:
    case Operation::ins_full:
      buffer::ins_object();
      return;
    case Operation::delete_all:
      buffer::delete_all();
      return;
    case Operation::store_back:
      buffer::store_back();
      return;
    case Operation::next:
      buffer::next_object();
      return;
    case Operation::delete_one:
      buffer::delete_one();
      return;
  }
}

TEST_P(MessageTiming, PausesBeepsAndPointer) {
  const TimingCase& timing = GetParam();
  testing_support::Harness harness;
  ASSERT_NO_FATAL_FAILURE(testing_support::start_editor(harness));
  set_up(timing.operation);
  ASSERT_EQ(platform::machine().mouse.show_counter, 0);

  TimingHost host;
  if (timing.message != nullptr) {
    host.message_stands = [&timing] {
      return text_shows(timing.message_row, timing.message_column, timing.message);
    };
  }
  platform::set_host(&host);
  perform(timing.operation);
  platform::set_host(nullptr);

  EXPECT_EQ(host.events, timing.events);
  EXPECT_EQ(host.pauses_without_message, 0);
  EXPECT_EQ(platform::machine().mouse.show_counter, 0);
  if (timing.message != nullptr) {
    EXPECT_FALSE(text_shows(timing.message_row, timing.message_column, timing.message))
        << "the message is gone at the end";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Buffer, MessageTiming,
    ::testing::Values(
        TimingCase{"Put", Operation::put, "PPP", 22, 17, "PUTING OBJECT TO THE"},
        TimingCase{"PutIntoAFullBuffer", Operation::put_full, "PbPP", 22, 19, "BUFFER IS FULL !"},
        TimingCase{"Ins", Operation::ins, "PP", 22, 19, " OBJECT INSERTED"},
        // INS keeps the pointer hidden until the full report is over.
        TimingCase{"InsIntoAFullBuffer", Operation::ins_full, "pbpp", 22, 19, "BUFFER IS FULL !"},
        TimingCase{"DeleteAll", Operation::delete_all, "PPP", 22, 18, "OK, BUFFER IS EMPTY"},
        // The pointer comes back only after the three pauses.
        TimingCase{"StoreBack", Operation::store_back, "ppp", 22, 17, " OK OBJECT IS BACK"},
        TimingCase{"NextObject", Operation::next, "P", 0, 0, nullptr},
        TimingCase{"DeleteOne", Operation::delete_one, "", 0, 0, nullptr}),
    testing_support::case_name<TimingCase>);

}  // namespace
