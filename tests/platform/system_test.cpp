// DOS system services and the processor flags test.
#include <gtest/gtest.h>

#include <array>

#include "platform/dos.h"
#include "platform/machine.h"

namespace {

// Sets fields of the shared machine, such as the processor model or the disk failure flag, and
// checks what the matching DOS or processor call then returns. The machine is reset before and
// after each test, so neither these settings nor installed vectors carry over.
class SystemTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::reset_machine(); }
  void TearDown() override { platform::reset_machine(); }
};

// Bit 1 reads back as 1 on every model. The top four bits tell them apart: the 8086 has them all
// set, the 80286 clears them, and the 80386 keeps what was loaded except bit 15, so 0xF000 reads
// as 0x7002.
TEST_F(SystemTest, FlagsTestTellsTheProcessorsApart) {
  using Model = platform::Cpu::Model;
  struct Case {
    Model model;
    std::uint16_t loaded, read;
  };
  const Case cases[] = {
      {Model::i8086, 0x0000, 0xF002},  {Model::i8086, 0xF000, 0xF002},
      {Model::i80286, 0x0000, 0x0002}, {Model::i80286, 0xF000, 0x0002},
      {Model::i80386, 0x0000, 0x0002}, {Model::i80386, 0xF000, 0x7002},
      {Model::i80386, 0x0ED5, 0x0ED7},
  };
  for (const Case& c : cases) {
    platform::machine().cpu.model = c.model;
    EXPECT_EQ(platform::load_and_read_flags(c.loaded), c.read)
        << "model " << static_cast<int>(c.model) << " loaded " << c.loaded;
  }
}

TEST_F(SystemTest, DiskProbeReadsZerosUnlessTheDriveIsNotReady) {
  std::array<std::uint8_t, 512> sector;
  // A nonzero filling shows that the probe itself wrote the zeros.
  sector.fill(0xEE);
  EXPECT_TRUE(platform::disk_probe(0, sector.data()));
  EXPECT_EQ(sector, (std::array<std::uint8_t, 512>{}));
  platform::machine().dos.disk_probe_fails = true;
  EXPECT_FALSE(platform::disk_probe(0, sector.data()));
}

TEST_F(SystemTest, VectorsHoldTheirHandlersUntilTheMachineIsReset) {
  const platform::InterruptHandler handler = [] {};
  EXPECT_EQ(platform::get_vector(platform::vector_critical_error), nullptr);
  platform::set_vector(platform::vector_critical_error, handler);
  EXPECT_EQ(platform::get_vector(platform::vector_critical_error), handler);
  // Setting one vector must leave the others empty.
  EXPECT_EQ(platform::get_vector(platform::vector_break), nullptr);
  platform::reset_machine();
  EXPECT_EQ(platform::get_vector(platform::vector_critical_error), nullptr);
}

TEST_F(SystemTest, ExitProgramCarriesTheStatus) {
  try {
    platform::exit_program(3);
    // Reached only if exit_program comes back instead of throwing.
    FAIL() << "exit_program returned";
  } catch (const platform::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 3);
  }
}

TEST_F(SystemTest, CurrentDriveIsTheHardDisk) {
  // DOS counts drives from 0 for A, so 2 is C.
  EXPECT_EQ(platform::get_current_drive(), 2);
}

}  // namespace
