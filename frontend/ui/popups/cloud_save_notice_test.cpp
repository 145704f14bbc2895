/*
 * Checks the notice's texts, the timing of its show and the fit of its longest texts. The fixture
 * boots an empty menu scene, where a finished notice keeps waiting, and each test that needs the
 * slide loads the campaign scene itself. Time moves only through the fixture's steps, so the
 * checks depend on the sum of those steps against 0.3 s in, 0.7 s held and 0.3 s out.
 */
#include "frontend/ui/popups/cloud_save_notice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frontend/ui/popups/popup_prefabs.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/ui/screen_probe.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::EngineFixture;
using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Prefab;
using platform::engine::Ref;
using platform::engine::Resources;
using platform::engine::SceneManager;

// Holds one live notice made from the registered prefab. The reference tests false once the
// instance is destroyed, which is how a test sees that the notice has gone.
class CloudSaveNoticeTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterPopupPrefabs();
    UseTestLanguage({{std::string(CloudSaveNotice::kSavedKey), "Saved"},
                     {std::string(CloudSaveNotice::kFailedKey), "Not saved"},
                     {std::string(CloudSaveNotice::kSignedOutKey), "Sign in"}});
    SceneManager::RegisterScene("Menu", [](platform::engine::Scene&) {});
    SceneManager::RegisterScene(std::string(CloudSaveNotice::kShownInScene),
                                [](platform::engine::Scene&) {});
    engine().Boot("Menu");
    notice = Object::Instantiate(
        Resources::Load<Prefab>(popup_prefabs::kCloudSaveNotice)->As<CloudSaveNotice>());
    ASSERT_TRUE(notice);
    // The whole instance has to outlive the change from the menu to the campaign scene, so the
    // root is kept, not just the notice's own object.
    Object::DontDestroyOnLoad(notice->transform()->root()->gameObject());
    // One frame lets Start run, which raises the label from the prefab's 48 to 72.
    StepFrames(1);
  }
  float PanelY() const { return notice->Panel->anchoredPosition().y; }

  Ref<CloudSaveNotice> notice;
};

TEST_F(CloudSaveNoticeTest, TheTextFollowsTheResultWhenSignedInAndTheSignInOtherwise) {
  struct Case {
    bool success;
    bool signedIn;
    const char* text;
  };
  // All four cases use the same notice: the first call starts the routine, which waits in the menu
  // scene, and the later ones only replace the text.
  for (const Case& c : {Case{true, true, "Saved"}, Case{false, true, "Not saved"},
                        Case{true, false, "Sign in"}, Case{false, false, "Sign in"}}) {
    notice->Finish(c.success, c.signedIn);
    EXPECT_EQ(notice->Label->text(), c.text) << c.success << c.signedIn;
  }
  EXPECT_EQ(notice->Label->fontSize(), 72) << "the large font, taken at start";
  notice->Label->SetFontSize(30);
  notice->SetLargeFont();
  EXPECT_EQ(notice->Label->fontSize(), 72);
}

TEST_F(CloudSaveNoticeTest, ItWaitsForTheCampaignSceneSlidesInHoldsSlidesOutAndGoes) {
  const float height = notice->Panel->rect().height;
  notice->Finish(true, true);
  // Longer than the whole show of 1.3 s, so a notice that did not wait for its scene would already
  // be gone.
  StepSeconds(2.0);
  EXPECT_FALSE(notice->Panel->gameObject()->activeSelf()) << "not in this scene";

  SceneManager::LoadScene(std::string(CloudSaveNotice::kShownInScene));
  StepFrames(3);  // the load, the wait's test, the first step of the slide
  ASSERT_TRUE(notice);
  EXPECT_TRUE(notice->Panel->gameObject()->activeSelf());
  // Strictly between the two ends, which proves that the panel is moving and did not jump into
  // place.
  EXPECT_GT(PanelY(), 0.0f);
  EXPECT_LT(PanelY(), height);
  StepSeconds(0.35);
  EXPECT_EQ(PanelY(), 0.0f) << "in";
  // About 0.95 s into the show, just before the hold ends at 1.0 s.
  StepSeconds(0.6);
  EXPECT_EQ(PanelY(), 0.0f) << "held";
  // Brings the total to about 1.45 s, past the end at 1.3 s.
  StepSeconds(0.5);
  EXPECT_FALSE(notice) << "out, and the whole instance gone";
  EXPECT_FALSE(GameObject::Find("CloudSaveNotice(Clone)"));
}

// The notice's large text reads whole in its panel, in the longer languages too.
TEST_F(CloudSaveNoticeTest, ItsLongestTextsFitItsPanel) {
  SetScreen(1152, 648, 96.0f);
  SceneManager::LoadScene(std::string(CloudSaveNotice::kShownInScene));
  StepFrames(2);
  ASSERT_TRUE(notice);
  platform::engine::ScreenProbe::Get().StartRecording();
  for (const char* text : {"Sign in to keep your progress in the cloud.",
                           "Dein Fortschritt konnte nicht in der Cloud gespeichert werden.",
                           "Connectez-vous pour conserver votre progression dans le cloud."}) {
    SCOPED_TRACE(text);
    // The language has to be set before Finish, which looks the text up at once.
    UseTestLanguage({{std::string(CloudSaveNotice::kSignedOutKey), text}});
    notice->Finish(true, false);
    // Only the first pass starts the show, so the passes end at about 0.4, 0.8 and 1.2 s, all
    // short of the 1.3 s at which the notice is destroyed. A fourth text would need a fresh
    // notice.
    StepSeconds(0.4);  // slid in
    const base::ScreenRecord& record = platform::engine::ScreenProbe::Get().last();
    const auto label = std::find_if(
        record.elements.begin(), record.elements.end(),
        [](const auto& e) { return e.text && e.path.ends_with("Notice/Panel/Label"); });
    ASSERT_NE(label, record.elements.end());
    EXPECT_EQ(label->text->value, text);
    EXPECT_TRUE(label->text->fits) << "its glyphs inside its box";
    // The label's path also contains the panel's, so the search asks for an element without text
    // whose path ends at the panel.
    const auto panel =
        std::find_if(record.elements.begin(), record.elements.end(),
                     [](const auto& e) { return !e.text && e.path.ends_with("Notice/Panel"); });
    ASSERT_NE(panel, record.elements.end());
    EXPECT_TRUE(panel->rect.Encloses(label->text->extent, 0.5f)) << "inside the panel";
  }
  platform::engine::ScreenProbe::Get().StopRecording();
}

}  // namespace
}  // namespace frontend
