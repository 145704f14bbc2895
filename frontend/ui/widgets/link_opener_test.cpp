/*
 * Puts a recording handler in place of the engine's URL opening, so the link components run
 * without a browser, and reads the audio log and the animator's play count for the sound trigger.
 * The fixture installs the recorder before a test body and removes it afterwards. Frames are
 * stepped only where Start has to run; the direct calls are checked at once.
 */
#include "frontend/ui/widgets/link_opener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/ui/widgets/link_buttons.h"
#include "platform/engine/audio/audio_backend.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/render/animator.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::Animator;
using platform::engine::Application;
using platform::engine::AudioClip;
using platform::engine::AudioLog;
using platform::engine::AudioSource;
using platform::engine::GameObject;
using platform::engine::Ref;

class LinkOpenerTest : public platform::engine::EngineFixture {
 protected:
  LinkOpenerTest() {
    Application::SetOpenURLHandler([this](const std::string& url) { opened.push_back(url); });
  }
  // The handler captures this fixture, so it is removed before the opened list is destroyed; a
  // later call would otherwise write into a dead object.
  ~LinkOpenerTest() override { Application::SetOpenURLHandler(nullptr); }
  std::vector<std::string> opened;
};

TEST_F(LinkOpenerTest, AnOpenerOpensOnlyWhenAskedOrAtStartWhenSet) {
  for (const bool onStart : {false, true}) {
    SCOPED_TRACE(onStart);
    opened.clear();
    auto opener = GameObject::Create("Opener")->AddComponent<LinkOpener>();
    opener->url = "https://deposits.example/news";
    opener->openOnStart = onStart;
    // The flag and the address are set before this step because Start reads them, and it runs only
    // once.
    StepFrames(2);
    EXPECT_EQ(opened.size(), onStart ? 1u : 0u);
    opener->Open();
    opener->Open();
    // One opening from Start plus two from Open make 3, or 2 without the flag; repeats of the same
    // address are not merged.
    EXPECT_EQ(opened.size(), onStart ? 3u : 2u);
    EXPECT_EQ(opened.back(), "https://deposits.example/news");
  }
}

TEST_F(LinkOpenerTest, AnOpenerSurvivesASceneLoad) {
  auto opener = GameObject::Create("Opener")->AddComponent<LinkOpener>();
  // No frame has been stepped, so the move to the lasting scene must already happen in Awake.
  EXPECT_EQ(opener->gameObject()->scene().name(), "DontDestroyOnLoad");
}

TEST_F(LinkOpenerTest, TheLinkButtonsOpenTheirOwnPagesAndTheTriggerPlaysBoth) {
  auto go = GameObject::Create("Panel");
  auto links = go->AddComponent<LinkButtons>();
  links->OpenFirstLink();
  links->OpenSecondLink();
  links->OpenThirdLink();
  EXPECT_EQ(opened, (std::vector<std::string>{std::string(LinkButtons::kFirstLink),
                                              std::string(LinkButtons::kSecondLink),
                                              std::string(LinkButtons::kThirdLink)}));

  AudioLog::Clear();
  auto trigger = go->AddComponent<SoundTrigger>();
  trigger->audioSource = go->AddComponent<AudioSource>();
  trigger->audioSource->clip = AudioClip::Create("chime", 4410, 1, 44100);
  trigger->animator = go->AddComponent<Animator>();
  trigger->Play();
  ASSERT_EQ(AudioLog::entries().size(), 1u);
  EXPECT_EQ(AudioLog::entries().front().clip, "chime");
  EXPECT_FALSE(AudioLog::entries().front().oneShot);
  EXPECT_EQ(trigger->animator->playCount(), 1);
}

}  // namespace
}  // namespace frontend
