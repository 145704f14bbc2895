// The cloud-save notice of an upload: its text follows the upload's end and the sign-in, and it
// outlives the scene loads until it has shown itself on the campaign screen.

#include "frontend/app/busy_overlay.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "frontend/app/cloud_upload.h"
#include "frontend/app/online_service.h"
#include "frontend/app/save_manager.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/scene_manager.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::SceneManager;

// Checks the text and lifetime of the cloud-save notice by settling uploads by hand. Each test
// sets the sign-in first, hands a promise to BusyOverlay::ShowWhile, finds the notice among the
// live objects and then settles the promise or loads scenes. The fixture gives each language key
// its own short text, so the label shows which key was chosen. A notice stays until something
// destroys it, so a test that shows several in turn removes one before it asks for the next.
class BusyOverlayTest : public platform::engine::EngineFixture {
 protected:
  void SetUp() override {
    RegisterPopupPrefabs();
    UseTestLanguage({{std::string(CloudSaveNotice::kSavedKey), "Saved"},
                     {std::string(CloudSaveNotice::kFailedKey), "Not saved"},
                     {std::string(CloudSaveNotice::kSignedOutKey), "Sign in"},
                     {std::string(CloudSaveNotice::kNotSavedKey), "Not kept here"}});
    SceneManager::RegisterScene("Menu", [](platform::engine::Scene&) {});
    SceneManager::RegisterScene(std::string(CloudSaveNotice::kShownInScene),
                                [](platform::engine::Scene&) {});
    engine().Boot("Menu");
  }

  // A count other than one marks the test as failed but lets it run on. The null answer for an
  // empty list lets the caller's ASSERT_TRUE stop before the label is read.
  static Ref<CloudSaveNotice> TheNotice() {
    const auto notices = Object::FindObjectsOfType<CloudSaveNotice>(true);
    EXPECT_EQ(notices.size(), 1u);
    return notices.empty() ? nullptr : notices.front();
  }
  void SignIn(bool signedIn) { OnlineService::Instance()->User().Token = signedIn ? "token" : ""; }
};

TEST_F(BusyOverlayTest, TheTextFollowsTheEndOfTheUploadAndTheSignIn) {
  struct Case {
    const char* name;
    bool signedIn;
    bool rejected;
    const char* text;
  };
  for (const Case& c :
       {Case{"saved", true, false, "Saved"}, Case{"failed", true, true, "Not saved"},
        Case{"signed out, uploaded", false, false, "Sign in"},
        Case{"signed out, failed", false, true, "Sign in"}}) {
    // A rejected case never delivers this result, so both of its passes expect the same text.
    for (const CloudUploadResult result :
         {CloudUploadResult::Uploaded, CloudUploadResult::NotSignedIn}) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(result == CloudUploadResult::Uploaded ? "uploaded"
                                                         : "not signed in to the cloud");
      SignIn(c.signedIn);
      Promise<CloudUploadResult> upload;
      // The promise goes in still pending and is settled later through this handle, which leaves
      // room to check the empty label in between.
      BusyOverlay::ShowWhile(upload);
      const Ref<CloudSaveNotice> notice = TheNotice();
      ASSERT_TRUE(notice);
      EXPECT_EQ(notice->Label->text(), "") << "nothing before the upload ends";
      if (c.rejected) {
        upload.Reject(std::runtime_error("offline"));
      } else {
        upload.Resolve(result);
      }
      // Nothing sent to the cloud is never "saved".
      const bool sent = c.rejected || result == CloudUploadResult::Uploaded;
      // For "saved", Uploaded expects "Saved", but NotSignedIn makes sent false and expects "Sign
      // in" although the user has a token. For "failed", sent is true in both passes, so "Not
      // saved" is expected twice.
      EXPECT_EQ(notice->Label->text(), sent ? c.text : "Sign in");
      // The whole tree goes, from the root down, and the frame lets the removal finish; otherwise
      // TheNotice would count two in the next pass.
      Object::Destroy(notice->transform()->root()->gameObject());
      StepFrames(1);
    }
  }
}

TEST_F(BusyOverlayTest, ASaveThatWasNotWrittenSaysSoSignedInOrNot) {
  for (const bool signedIn : {true, false}) {
    SCOPED_TRACE(signedIn ? "signed in" : "signed out");
    SignIn(signedIn);
    // The exception type matters here: a SaveWriteError picks its own text whatever the sign-in,
    // while the runtime_error of the test above gives the failed or signed-out one.
    const auto notWritten = [] {
      return std::make_exception_ptr(SaveWriteError("the slot save 1 could not be written"));
    };
    // This promise is rejected before the overlay sees it, so the text must also come right
    // without a pending phase.
    BusyOverlay::ShowWhile(Promise<CloudUploadResult>::Rejected(notWritten()));
    Ref<CloudSaveNotice> notice = TheNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->Label->text(), "Not kept here");
    Object::Destroy(notice->transform()->root()->gameObject());
    StepFrames(1);
    BusyOverlay::ShowWhile(Promise<>::Rejected(notWritten()));
    notice = TheNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->Label->text(), "Not kept here");
    Object::Destroy(notice->transform()->root()->gameObject());
    StepFrames(1);
  }
}

TEST_F(BusyOverlayTest, TheNoticeOutlivesSceneLoadsAndGoesAfterShowingOnTheCampaignScreen) {
  SignIn(true);
  BusyOverlay::ShowWhile(CloudUpload::Start());
  const Ref<CloudSaveNotice> notice = TheNotice();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->Label->text(), "Sign in") << "no uploader: not signed in to the cloud";
  SceneManager::LoadScene("Menu");
  StepFrames(3);
  // A Ref tests false once its object is destroyed, so the same handle proves survival here and
  // removal at the end.
  ASSERT_TRUE(notice) << "kept over the load";
  SceneManager::LoadScene(std::string(CloudSaveNotice::kShownInScene));
  StepSeconds(2.0);
  EXPECT_FALSE(notice);
}

TEST_F(BusyOverlayTest, AnUntypedUploadEndsTheNoticeToo) {
  SignIn(true);
  Promise<> upload;
  BusyOverlay::ShowWhile(upload);
  const Ref<CloudSaveNotice> notice = TheNotice();
  ASSERT_TRUE(notice);
  // An untyped promise carries no upload result, so its fulfilment alone counts as uploaded.
  upload.Resolve();
  EXPECT_EQ(notice->Label->text(), "Saved");
}

}  // namespace
}  // namespace frontend
