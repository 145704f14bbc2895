// The share sheet: every request is recorded; the completion runs once, when the sheet closes,
// or at once without a sheet.
#include "platform/engine/ui/native_share.h"

#include <gtest/gtest.h>

#include "testing/engine_fixture/engine_fixture.h"

namespace platform::engine {
namespace {

class NativeShareTest : public EngineFixture {};

TEST_F(NativeShareTest, TheCompletionRunsOnceWhenTheSheetCloses) {
  std::function<void()> close;
  NativeShare::SetHandler([&close](const NativeShare::Request&, std::function<void()> done) {
    close = std::move(done);
  });
  int finished = 0;
  NativeShare::Open({"text", "subject"}, [&finished] { ++finished; });
  ASSERT_EQ(NativeShare::requests().size(), 1u);
  EXPECT_EQ(NativeShare::requests()[0], (NativeShare::Request{"text", "subject"}));
  EXPECT_EQ(finished, 0) << "the sheet is still open";
  ASSERT_TRUE(close);
  close();
  close();
  EXPECT_EQ(finished, 1);
}

TEST_F(NativeShareTest, WithoutASheetTheCompletionRunsAtOnce) {
  int finished = 0;
  NativeShare::Open({"a", "b"}, [&finished] { ++finished; });
  NativeShare::Open({"c", "d"}, nullptr);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(NativeShare::requests().size(), 2u);
}

}  // namespace
}  // namespace platform::engine
