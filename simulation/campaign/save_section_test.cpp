#include "simulation/campaign/save_section.h"

#include <gtest/gtest.h>

namespace simulation {
namespace {

TEST(SaveSectionTest, FindEntryGivesTheFirstWithTheIdOrNull) {
  SaveSection section;
  EXPECT_EQ(section.FindEntry(0), nullptr);
  section.Entries.resize(3);
  section.Entries[0].Id = 4;
  section.Entries[1].Id = 9;
  section.Entries[2].Id = 9;
  EXPECT_EQ(section.FindEntry(9), &section.Entries[1]);
  EXPECT_EQ(std::as_const(section).FindEntry(4), &section.Entries[0]);
  EXPECT_EQ(section.FindEntry(5), nullptr);
}

}  // namespace
}  // namespace simulation
