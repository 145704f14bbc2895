// The text-message composer: presented over the game, its finish heard once and a sent message
// recorded; the device setting that turns text messages off.

#include "platform/phone/message_composer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/phone/main_run_loop.h"
#include "platform/phone/window.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace platform::phone {
namespace {

// Presents a fresh composer for each result over one root controller and finishes it twice; the
// second call must neither reach the handler nor add a record.
TEST(MessageComposerTest, TheFinishIsHeardOnceAndOnlyASentMessageIsRecorded) {
  testing_support::PhoneTestEnvironment env;
  auto window = std::make_shared<Window>(Rect{0, 0, 375, 667});
  auto root = std::make_shared<ViewController>();
  window->SetRootViewController(root);
  window->MakeKeyAndVisible();
  EXPECT_TRUE(MessageComposeViewController::CanSendText());

  struct Case {
    MessageComposeResult result;
    std::size_t recorded;
  };
  // The sent case comes last because the record is shared between composers: the expected sizes
  // are 0, 0 and then 1.
  for (const Case c :
       {Case{MessageComposeResult::kCancelled, 0}, Case{MessageComposeResult::kFailed, 0},
        Case{MessageComposeResult::kSent, 1}}) {
    auto composer = std::make_shared<MessageComposeViewController>();
    composer->SetRecipients({"10690000"});
    composer->SetBody("QV1234");
    std::vector<MessageComposeResult> heard;
    composer->SetFinishHandler(
        [&heard](MessageComposeViewController& self, MessageComposeResult r) {
          heard.push_back(r);
          // Dismissing from inside the handler relies on the self-reference that Finish holds
          // during the call.
          self.Dismiss(false);
        });
    ASSERT_TRUE(root->Present(composer, false));
    composer->Finish(c.result);
    // Passes the sent result because it would show: if it got through, the cancelled case would
    // record one message instead of none.
    composer->Finish(MessageComposeResult::kSent);  // ended already
    EXPECT_EQ(heard, std::vector<MessageComposeResult>{c.result});
    EXPECT_EQ(root->Presented(), nullptr);
    // A fatal check, since reading sent[0] after the loop needs the one entry.
    ASSERT_EQ(MessageComposeViewController::SentMessages().size(), c.recorded);
  }
  const auto sent = MessageComposeViewController::SentMessages();
  EXPECT_EQ(sent[0].recipients, std::vector<std::string>{"10690000"});
  EXPECT_EQ(sent[0].body, "QV1234");

  // An explicit false is needed, as the lookup falls back to true when the setting is absent.
  env.SetSettings(Value{{"device", {{"can_send_text", false}}}});
  EXPECT_FALSE(MessageComposeViewController::CanSendText());
}

}  // namespace
}  // namespace platform::phone
