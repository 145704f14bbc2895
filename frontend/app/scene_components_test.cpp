// The regional content's image choice and the campaign prefab, trigger and sound components.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "frontend/app/game_session.h"
#include "frontend/app/regional_content.h"
#include "frontend/app/scene_helpers.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/localization.h"
#include "frontend/core/localization_language.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_region.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/render/png_codec.h"
#include "testing/launch_fixture/launch_fixture.h"

namespace frontend {
namespace {

using platform::engine::AudioClip;
using platform::engine::AudioSource;
using platform::engine::BoxCollider2D;
using platform::engine::GameObject;
using platform::engine::LogType;
using platform::engine::Object;
using platform::engine::Prefab;
using platform::engine::PrefabRegistry;
using platform::engine::RectTransform;
using platform::engine::Ref;
using platform::engine::Resources;

// Region and language are set through shared accessors, not passed to the code under test, so a
// test whose result depends on either sets it before acting.
class SceneComponentsTest : public LaunchFixture {
 protected:
  // The id is 1 whatever the code, so languages made here differ by name and code only, and a
  // choice between them cannot come from the id.
  static void UseLanguage(std::string code) {
    auto language = platform::engine::ScriptableObject::CreateInstance<LocalizationLanguage>();
    language->SetName(code);
    language->LanguageId = 1;
    // Moving from code has to come last, because SetName above still reads it.
    language->LanguageCode = std::move(code);
    Localization::SetLanguage(language);
  }
  static void UseRegion(bool overseas) {
    QuorvelSdkBase::Instance().SetRegionCode(
        std::string(overseas ? QuorvelSdkRegion::kRegionCode3 : QuorvelSdkRegion::kRegionCode2));
  }
  // Takes the path without its extension, the same form that RegionalContent's path fields hold,
  // and stores a single opaque red RGBA pixel under it.
  void WriteImage(const std::string& path) {
    const std::vector<uint8_t> pixel =
        platform::engine::EncodePng(1, 1, std::vector<uint8_t>{255, 0, 0, 255});
    // The view is built with an explicit size because PNG data contains zero bytes, at which a
    // plain C string would end.
    WriteData(path + ".png",
              std::string_view(reinterpret_cast<const char*>(pixel.data()), pixel.size()));
  }
};

// The first row pairs overseas with ja and still expects a, so the region outranks the language.
// Overseas with an empty path A falls back to the language: ko gives c although b is set. At home
// the language names one path, and when that one is empty the default is taken, not another
// language's path, as ja without path B shows.
TEST_F(SceneComponentsTest, TheImageFollowsTheRegionThenTheLanguageAndEmptyPathsFallThrough) {
  struct Case {
    const char* what;
    bool overseas;
    const char* language;
    const char* pathA;
    const char* pathB;
    const char* pathC;
    const char* chosen;
  };
  const Case cases[] = {
      {"overseas", true, "ja", "a", "b", "c", "a"},
      {"overseas, no path A, language C", true, "ko", "", "b", "c", "c"},
      {"overseas, no alternatives", true, "ko", "", "", "", "default"},
      {"language A", false, "en", "a", "b", "c", "a"},
      {"language B", false, "ja", "a", "b", "c", "b"},
      {"language B without its path", false, "ja", "a", "", "c", "default"},
      {"language C", false, "ko", "a", "b", "c", "c"},
      {"another language", false, "de", "a", "b", "c", "default"},
  };
  // A fresh content object per row keeps one row's paths out of the next; region and language are
  // overwritten each time.
  for (const Case& c : cases) {
    UseRegion(c.overseas);
    UseLanguage(c.language);
    RegionalContent content;
    content.defaultPath = "default";
    content.pathA = c.pathA;
    content.pathB = c.pathB;
    content.pathC = c.pathC;
    EXPECT_EQ(content.ChoosePath(), c.chosen) << c.what;
  }
}

TEST_F(SceneComponentsTest, TheImageIsLoadedOnceUntilItIsUnloaded) {
  UseRegion(false);
  UseLanguage("ja");
  WriteImage("Tips/b");
  const auto tip = platform::engine::ScriptableObject::CreateInstance<RegionalContent>();
  // No image is written for the default path, so an asset that appears can only have come from
  // path B, which ja selects at home.
  tip->defaultPath = "Tips/none";
  tip->pathB = "Tips/b";
  EXPECT_TRUE(tip->HasDefaultPath());
  EXPECT_FALSE(tip->Asset());
  tip->Load();
  const Ref<platform::engine::Sprite> first = tip->Asset();
  ASSERT_TRUE(first);
  tip->Load();
  EXPECT_EQ(tip->Asset(), first) << "loaded once";
  tip->Unload();
  EXPECT_FALSE(tip->Asset());
  // The test's own reference turns false too, so Unload destroys the sprite itself and does not
  // merely clear the field. Anyone holding a copy must test it again after an unload.
  EXPECT_FALSE(first) << "released";
  tip->Load();
  EXPECT_TRUE(tip->Asset()) << "loaded again";

  // With no path set, Load has nothing to choose and must simply leave the asset empty.
  const auto empty = platform::engine::ScriptableObject::CreateInstance<RegionalContent>();
  EXPECT_FALSE(empty->HasDefaultPath());
  empty->Load();
  EXPECT_FALSE(empty->Asset());
}

// Walks Spawn through three of its outcomes in turn: no running campaign, prefab loaded from the
// resources with an error, and prefab found in the cache without one.
TEST_F(SceneComponentsTest, TheCampaignPrefabComesFromTheCacheElseFromTheResourcesWithAnError) {
  int made = 0;
  PrefabRegistry::Register("Campaigns/ShortMap", [&made] {
    ++made;
    return GameObject::Create("ShortMap");
  });
  const Ref<CampaignPrefabSpawner> spawner =
      GameObject::Create("Spawner")->AddComponent<CampaignPrefabSpawner>();
  EXPECT_FALSE(spawner->Spawn()) << "no campaign runs";
  EXPECT_TRUE(logs().Contains(LogType::Error, "no campaign"));

  UseRegion(false);
  GameSession::StartNewGame(GameSession::FindDefinition("Short campaign"), 3, "");
  // Clearing here drops the "no campaign" error, so the check below sees only what the second
  // Spawn logs.
  logs().Clear();
  const Ref<platform::engine::Transform> loaded = spawner->Spawn();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->gameObject()->name(), "ShortMap(Clone)");
  EXPECT_TRUE(logs().Contains(LogType::Error, "Campaigns/ShortMap"));

  PrefabRegistry::Register("Cached/Map", [] { return GameObject::Create("CachedMap"); });
  // The key is the path Spawn looks up, but the prefab stored under it is a different one. The
  // instance's name therefore tells the source: CachedMap means the cache, ShortMap the resources.
  SceneLoader::PrefabCache()["Campaigns/ShortMap"] = Resources::Load<Prefab>("Cached/Map");
  logs().Clear();
  const Ref<platform::engine::Transform> cached = spawner->Spawn();
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->gameObject()->name(), "CachedMap(Clone)");
  EXPECT_EQ(logs().Count(LogType::Error), 0u);
}

// Calls the contact handler directly, so the outcome depends on the filter and the delay and not
// on a physics step.
TEST_F(SceneComponentsTest, TheTriggerDestroysAnEnteringObjectASecondLaterWhenItsTagIsListed) {
  struct Case {
    const char* what;
    bool filter;
    const char* tag;
    bool destroyed;
  };
  const Case cases[] = {
      {"no filter", false, "Untagged", true},
      {"filter, untagged", true, "Untagged", false},
      {"filter, second listed tag", true, "Wagon", true},
      {"filter, another tag", true, "Player", false},
  };
  for (const Case& c : cases) {
    const Ref<GameObject> holder = GameObject::Create("Trigger");
    const Ref<BoxCollider2D> box = holder->AddComponent<BoxCollider2D>();
    // The collider has to be on the object first: Awake looks it up while the component is being
    // added, and the next two checks rely on that without stepping a frame.
    const Ref<TriggerDestroyer> destroyer = holder->AddComponent<TriggerDestroyer>();
    EXPECT_EQ(destroyer->Trigger.get(), box.get()) << c.what;
    EXPECT_TRUE(box->isTrigger) << c.what;
    destroyer->UseTagFilter = c.filter;
    // Wagon stands second so that a match requires looking past the first entry. The filter
    // settings can be set after Awake because they are read on contact.
    destroyer->Tags = {"Crate", "Wagon"};

    const Ref<GameObject> entering = GameObject::Create("Entering");
    entering->SetTag(c.tag);
    destroyer->OnTriggerEnter2D(entering->AddComponent<BoxCollider2D>());
    // The two steps bracket the one-second delay: at 0.9 s the object must still exist, at 1.1 s
    // it must be gone if its tag qualified.
    StepSeconds(0.9);
    EXPECT_TRUE(entering) << c.what << ": not before a second";
    StepSeconds(0.2);
    EXPECT_EQ(!entering, c.destroyed) << c.what;
    Object::Destroy(holder);
    // In the destroyed cases the reference is already false, so only survivors are removed here.
    // The frame step then lets the deferred destruction finish before the next case.
    if (entering) Object::Destroy(entering);
    StepFrames(1);
  }
}

TEST_F(SceneComponentsTest, TheSoundCyclerPlaysTheNextClipEachFrameAtOrPastTheThreshold) {
  const Ref<GameObject> holder = GameObject::Create("Cycler");
  const Ref<SoundCycler> cycler = holder->AddComponent<SoundCycler>();
  // The tracked rectangle lives on its own object, so switching off the holder later leaves its
  // position untouched.
  cycler->Tracked = GameObject::Create("Tracked")->AddComponent<RectTransform>();
  cycler->Source = holder->AddComponent<AudioSource>();
  cycler->Threshold = 10.0f;
  StepFrames(2);
  EXPECT_EQ(cycler->Counter(), 0u) << "no clips: nothing to play";

  const Ref<AudioClip> a = AudioClip::Create("a", 44100, 1, 44100);
  const Ref<AudioClip> b = AudioClip::Create("b", 44100, 1, 44100);
  cycler->Clips = {a, b};
  cycler->Tracked->SetAnchoredPosition({9.5f, 0.0f});
  StepFrames(2);
  EXPECT_EQ(cycler->Counter(), 0u) << "left of the threshold";
  EXPECT_FALSE(cycler->Source->isPlaying());

  // Exactly 10 is the boundary: the comparison includes the threshold, whereas 9.5 above did not
  // count.
  cycler->Tracked->SetAnchoredPosition({10.0f, 0.0f});
  StepFrames(1);
  EXPECT_EQ(cycler->Counter(), 1u);
  // The counter rises before the clip is picked, so the first clip started is index 1, b; the next
  // frame gives 2 mod 2 = 0, a.
  EXPECT_EQ(cycler->Source->clip, b) << "clip[1 mod 2]";
  EXPECT_TRUE(cycler->Source->isPlaying());
  StepFrames(1);
  EXPECT_EQ(cycler->Counter(), 2u);
  EXPECT_EQ(cycler->Source->clip, a);

  // The rectangle is still at the threshold, so the counter would reach 5 over these frames if
  // Update kept running on an inactive object.
  holder->SetActive(false);
  StepFrames(3);
  EXPECT_EQ(cycler->Counter(), 2u) << "only while active";
}

}  // namespace
}  // namespace frontend
