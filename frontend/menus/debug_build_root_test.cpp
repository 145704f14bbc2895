/*
 * Checks when the debug root survives and what its overlay shows, by switching the debug-build
 * flag and stepping frames. One test builds the tree as the start scene does; the other assembles
 * an overlay by hand, without the root. Key presses are set on the engine's input and take effect
 * in the next stepped frame.
 */
#include "frontend/menus/debug_build_root.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/app/online_service.h"
#include "frontend/core/debug_tools.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/key_code.h"
#include "platform/engine/ui/text.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::Debug;
using platform::engine::GameObject;
using platform::engine::KeyCode;
using platform::engine::Ref;

class DebugToolsTest : public platform::engine::EngineFixture {
 protected:
  // The flag is static and would carry over into later tests if it were not reset.
  ~DebugToolsTest() override { Debug::ResetDebugBuildForTesting(); }

  // The root as the start scene places it.
  static Ref<GameObject> MakeRoot() { return BuildDebugBuildRoot(); }

  // The keys stay down until the call with false, so each use needs a stepped frame between the
  // two calls for Update to see them.
  static void HoldChord(bool down) {
    auto& input = platform::engine::Engine::current().input();
    for (const KeyCode key : {KeyCode::LeftControl, KeyCode::LeftAlt, KeyCode::U}) {
      if (down) {
        input.KeyDown(key);
      } else {
        input.KeyUp(key);
      }
    }
  }
};

TEST_F(DebugToolsTest, TheDebugRootLivesOnlyOnceAndOnlyInADebugBuild) {
  Debug::SetDebugBuildForTesting(false);
  const Ref<GameObject> release = MakeRoot();
  // Taken before the frame, because once the root is gone its children can no longer be reached
  // through it.
  const Ref<platform::engine::Transform> child = release->transform()->GetChild(0);
  StepFrames(1);
  EXPECT_FALSE(release);
  EXPECT_FALSE(child);

  Debug::SetDebugBuildForTesting(true);
  // Made visible first, so that finding it hidden later proves the root did it.
  Debug::SetDeveloperConsoleVisible(true);
  const Ref<GameObject> kept = MakeRoot();
  const Ref<GameObject> second = MakeRoot();
  StepFrames(1);
  EXPECT_TRUE(kept);
  EXPECT_FALSE(second);
  EXPECT_FALSE(Debug::developerConsoleVisible());
  Debug::SetDeveloperConsoleVisible(true);  // kept hidden
  StepFrames(1);
  EXPECT_FALSE(Debug::developerConsoleVisible());
  // Its overlay waits, hidden, for the chord.
  const Ref<DebugInfoOverlay> overlay = kept->GetComponentInChildren<DebugInfoOverlay>(true);
  ASSERT_TRUE(overlay);
  ASSERT_TRUE(overlay->panel);
  EXPECT_FALSE(overlay->panel->activeSelf());
  HoldChord(true);
  StepFrames(1);
  // The panel is checked after the keys are released: the chord opens it and need not be held.
  HoldChord(false);
  EXPECT_TRUE(overlay->panel->activeInHierarchy());
  EXPECT_NE(overlay->text->text().find("Server: "), std::string::npos);
}

TEST_F(DebugToolsTest, TheChordOpensTheOverlayWithEveryCredentialMasked) {
  for (const bool debugBuild : {false, true}) {
    SCOPED_TRACE(debugBuild);
    // Each pass starts with a new engine, so no service, overlay or registration from the release
    // pass reaches the debug pass. The flag is set after the restart.
    RestartEngine();
    Debug::SetDebugBuildForTesting(debugBuild);
    const Ref<OnlineService> service = OnlineService::Instance();
    service->BaseUrl = "https://play.example.test/";
    service->User().Token = "token-value-123";
    service->User().PasswordDigest = "digest-value-456";
    service->User().Name = "Ada";
    // No DebugBuildRoot is involved, so nothing destroys the overlay in the release pass; the
    // panel stays shut only through the check in the overlay's own Update.
    const Ref<GameObject> host = GameObject::Create("Overlay");
    const auto overlay = host->AddComponent<DebugInfoOverlay>();
    overlay->panel = GameObject::Create("Panel");
    overlay->panel->transform()->SetParent(host->transform(), false);
    overlay->text = overlay->panel->AddComponent<platform::engine::Text>();
    // Start runs in this frame and hides the panel, which was created active.
    StepFrames(1);
    EXPECT_FALSE(overlay->panel->activeSelf());
    HoldChord(true);
    StepFrames(1);
    HoldChord(false);
    StepFrames(1);
    EXPECT_EQ(overlay->panel->activeSelf(), debugBuild);
    EXPECT_EQ(DebugTools::Any(), debugBuild);
    // In a release build the panel never opened, so there is no text to examine.
    if (!debugBuild) continue;
    const std::string shown = overlay->text->text();
    EXPECT_NE(shown.find("https://play.example.test/"), std::string::npos);
    EXPECT_NE(shown.find("Signed in: yes"), std::string::npos);
    EXPECT_NE(shown.find("Name: Ada"), std::string::npos);
    EXPECT_NE(shown.find("Token: " + std::string(DebugInfoOverlay::kMask)), std::string::npos);
    EXPECT_EQ(shown.find("token-value-123"), std::string::npos);
    EXPECT_EQ(shown.find("digest-value-456"), std::string::npos);
    // Closed by something else, it no longer holds the menu busy.
    overlay->panel->SetActive(false);
    // The overlay notices the closed panel only in its next Update, and unregisters there.
    StepFrames(1);
    EXPECT_FALSE(DebugTools::Any());
  }
}

}  // namespace
}  // namespace frontend
