// The menus' small components, one table of behaviours: quit flow, region widgets, driving
// vehicle and wheels, notice pages, version labels and the campaign picker.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "frontend/app/game_session.h"
#include "frontend/app/http_client.h"
#include "frontend/app/online_service.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_editor.h"
#include "frontend/menus/campaign_picker.h"
#include "frontend/menus/character_select_panel.h"
#include "frontend/menus/driving_vehicle.h"
#include "frontend/menus/language_dropdown.h"
#include "frontend/menus/lockable_level_button.h"
#include "frontend/menus/notice_pages.h"
#include "frontend/menus/quit_flow.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/text_asset.h"
#include "testing/launch_fixture/launch_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

// Each test starts with a scene of its own making. OpenPopups counts the GlobalPopup objects found
// in the scene, so it sees popups however they were opened, and Child builds the objects that
// carry the components.
class MenuComponentsTest : public LaunchFixture {
 protected:
  static int32_t OpenPopups() {
    return static_cast<int32_t>(Object::FindObjectsOfType<GlobalPopup>().size());
  }
  // A null parent leaves the object at the root. The rect transform is ensured first because
  // several tests cast the transform to RectTransform to set its size.
  Ref<GameObject> Child(const Ref<GameObject>& parent, const char* name) {
    auto go = GameObject::Create(name);
    go->EnsureRectTransform();
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
  }
};

TEST_F(MenuComponentsTest, TwoQuitRequestsShowOnePopupAndAClosedOneCanComeAgain) {
  QuitFlow::ShowQuitPopup();
  QuitFlow::ShowQuitPopup();
  EXPECT_EQ(OpenPopups(), 1);
  Object::FindObjectsOfType<GlobalPopup>().front()->SecondButton->onClick.Invoke();
  // The click's effect is checked one frame later, both in QuitFlow's own state and in the scene.
  // Only when the two agree that the popup is gone can the next request open a new one.
  StepFrames(1);
  EXPECT_FALSE(QuitFlow::PopupOpen());
  EXPECT_EQ(OpenPopups(), 0);
  QuitFlow::ShowQuitPopup();
  EXPECT_EQ(OpenPopups(), 1);
}

// The device answers "Y" for its system version and "1" for its game flavour.
class DeviceSdk final : public QuorvelSdkEditor {
 public:
  // Two keys get fixed answers and the rest go to the base class, so a widget that asks for
  // another value still receives the editor SDK's answer.
  std::string GetDeviceValue(SdkDeviceKey key) override {
    if (key == SdkDeviceKey::osVer) return "Y";
    if (key == SdkDeviceKey::QUORVEL_GAME) return "1";
    return QuorvelSdkEditor::GetDeviceValue(key);
  }
};

TEST_F(MenuComponentsTest, RegionWidgetsAndTheLoginKeyImage) {
  // The factory is set before this test asks for the instance, so that the widgets below can read
  // DeviceSdk's answers.
  QuorvelSdkBase::SetVariantFactory([] { return std::make_unique<DeviceSdk>(); });
  QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();
  sdk.SetRegionCode("1001");  // domestic
  auto a = Child(nullptr, "OverseasOnly");
  // The object is switched off while its component is added and configured. Otherwise
  // RegionVisibility could act before domesticOnly has its value; the two SetActive(true) calls
  // below let both widgets start fully set up.
  a->SetActive(false);
  a->AddComponent<RegionVisibility>()->domesticOnly = false;
  auto b = Child(nullptr, "DomesticOnly");
  b->SetActive(false);
  b->AddComponent<RegionVisibility>()->domesticOnly = true;
  a->SetActive(true);
  b->SetActive(true);
  StepFrames(1);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());

  // Overseas without an overseas sprite: the image is hidden.
  sdk.SetRegionCode("2001");
  // The region is already 2001 when this widget is created, and only its domestic sprite is filled
  // in.
  auto imageObject = Child(nullptr, "Flag");
  auto region = imageObject->AddComponent<RegionImage>();
  region->image = imageObject->AddComponent<Image>();
  region->domesticSprite = Sprite::Create(nullptr, Rect(0, 0, 1, 1), {0.5f, 0.5f});
  StepFrames(1);
  EXPECT_FALSE(imageObject->activeSelf());

  LoginResult login;
  login.type = "A";
  sdk.SetLoginResult(login);
  auto keyed = Child(nullptr, "Keyed");
  auto picker = keyed->AddComponent<LoginKeyDeviceImage>();
  picker->image = keyed->AddComponent<Image>();
  const auto x = Sprite::Create(nullptr, Rect(0, 0, 1, 1), {0.5f, 0.5f});
  const auto plain = Sprite::Create(nullptr, Rect(0, 0, 2, 2), {0.5f, 0.5f});
  // Both entries carry login type A, but the first also names X, which is neither of the device's
  // two answers. The image must therefore pass over it and take the second, although the first
  // comes earlier in the list.
  picker->entries = {{"A", "X", x}, {"A", "", plain}};
  StepFrames(1);
  EXPECT_EQ(picker->image->sprite(), plain);

  QuitFlow::RegisterQuitHandler();
  // Calling the stored callback directly stands for a quit request from the SDK. It must lead to
  // the same popup as ShowQuitPopup.
  sdk.QuitCallback()("");
  EXPECT_EQ(OpenPopups(), 1);
  // The factory is static and would outlive this test, so it is cleared for the tests that follow.
  QuorvelSdkBase::SetVariantFactory(nullptr);
}

TEST_F(MenuComponentsTest, ADriveThroughAcceleratesFromRestUntilFarPastTheLeftEdge) {
  auto parent = Child(nullptr, "Road");
  // The widths fix the numbers below. The road spans -500 to 500 and the car is 100 wide, so it
  // starts just outside the right edge at 500 + 50 = 550 and leaves past -500.
  parent->transform().As<RectTransform>()->SetSizeDelta({1000, 200});
  auto car = Child(parent, "Car");
  car->transform().As<RectTransform>()->SetSizeDelta({100, 50});
  auto vehicle = car->AddComponent<DrivingVehicle>();
  vehicle->Acceleration = 50000.0f;
  // One frame passes before the drive so that the routine's first step finds a frame time of
  // kFrame, on which the expected position is based.
  StepFrames(1);
  vehicle->DriveThrough();
  // The routine's first step runs at once, with the last frame's time: from rest, A * t * t.
  const float t = static_cast<float>(kFrame);
  EXPECT_NEAR(car->transform()->localPosition().x, 550.0f - 50000.0f * t * t, 1e-2);
  const float limit = -500.0f - DrivingVehicle::kExitDistance;
  int32_t frames = 0;
  // The frame cap turns a vehicle that never leaves the road into failed checks instead of an
  // endless loop. IsMoving has to hold before each step, up to the one that crosses the limit.
  while (car->transform()->localPosition().x > limit && frames < 100000) {
    EXPECT_TRUE(vehicle->IsMoving);
    StepFrames(1);
    ++frames;
  }
  // The loop ends as soon as the position is past the limit; one more frame gives the routine time
  // to end and clear IsMoving.
  StepFrames(1);
  EXPECT_FALSE(vehicle->IsMoving);
  EXPECT_LE(car->transform()->localPosition().x, limit);
}

TEST_F(MenuComponentsTest, ShowParksAtHomeAndAWheelTurnsWithItsPosition) {
  auto parent = Child(nullptr, "Road");
  auto car = Child(parent, "Car");
  car->transform()->SetLocalPosition({100, 20, 0});
  auto vehicle = car->AddComponent<DrivingVehicle>();
  int32_t arrived = 0;
  vehicle->Arrived.AddListener([&] { ++arrived; });
  // This frame must come before the car is moved: the vehicle takes its position here, x = 100, as
  // home. Show then has to bring it back from 300 to 100.
  StepFrames(1);
  car->transform()->SetLocalPosition({300, 20, 0});
  vehicle->Show();
  // One second is enough for the arrival to finish. The counter shows that Arrived fired exactly
  // once, not once per frame while parked.
  StepSeconds(1.0);
  EXPECT_EQ(car->transform()->localPosition(), Vector3(100, 20, 0));
  EXPECT_EQ(arrived, 1);
  EXPECT_TRUE(vehicle->IsParking);

  auto wheelObject = Child(nullptr, "Wheel");
  wheelObject->transform().As<RectTransform>()->SetSizeDelta({10, 10});
  wheelObject->AddComponent<RollingWheel>();
  StepFrames(1);
  EXPECT_NEAR(wheelObject->transform()->eulerAngles().z, 0.0f, 1e-3);
  // With a size of 10 a full turn takes 10 * 2π, about 62.8 units, so the wheel moves about 15.7.
  // Rolling to the right turns it by -90 degrees, which reads as 270.
  wheelObject->transform()->SetPosition({10 * 6.2831855f / 4, 0, 0});  // a quarter turn
  StepFrames(1);
  EXPECT_NEAR(wheelObject->transform()->eulerAngles().z, 270.0f, 1e-2);
}

TEST_F(MenuComponentsTest, TheServerLabelNamesTheAppliedServer) {
  // The second address uses plain http, so this must be allowed before the loop. The setting is
  // static, and the last line of the test switches it off again for later tests.
  HttpClient::SetPlainHttpAllowed(true);
  struct Case {
    const char* url;
    const char* label;
  };
  const Case cases[] = {
      {"https://staging.example.test/api", "staging"},
      {"http://127.0.0.1:8080/api", "local"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // The address is applied before the label exists, and each pass builds a new label, so the
    // text read after one frame belongs to this case.
    OnlineService::Instance()->SetServerUrl(c.url);
    auto go = Child(nullptr, "Server");
    auto server = go->AddComponent<ServerLabel>();
    server->label = go->AddComponent<Text>();
    StepFrames(1);
    EXPECT_EQ(server->label->text(), c.label);
  }
  // Without its text component the label does nothing.
  Child(nullptr, "Bare")->AddComponent<ServerLabel>();
  StepFrames(1);
  EXPECT_FALSE(logs().Contains(LogType::Exception, ""));
  HttpClient::SetPlainHttpAllowed(false);
}

TEST_F(MenuComponentsTest, TheDebugRelayLogsNumbersAndChildNames) {
  auto panel = Child(nullptr, "Panel");
  Child(panel, "First");
  Child(panel, "Second");
  auto relay = panel->AddComponent<DebugLogRelay>();
  // Each case holds a call and the log lines it must produce. The panel has two children, so index
  // 1 is the last valid one, while 2 and -1 lie just outside on either side.
  struct Case {
    const char* name;
    std::function<void()> call;
    std::vector<LogCapture::Line> lines;
  };
  const Case cases[] = {
      {"a number", [&] { relay->LogNumber(-42); }, {{LogType::Log, "-42"}}},
      {"the second child",
       [&] { relay->LogChildName(1); },
       {{LogType::Log, std::string(DebugLogRelay::kChildNamePrefix) + "Second"}}},
      {"no child at the index",
       [&] { relay->LogChildName(2); },
       {{LogType::Error, "index 2 is out of range for 'Panel'"}}},
      {"a negative index",
       [&] { relay->LogChildName(-1); },
       {{LogType::Error, "index -1 is out of range for 'Panel'"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing first makes the line count below belong to this call alone.
    logs().Clear();
    c.call();
    // The count is asserted, not merely expected, because the loop indexes the log by the expected
    // size and would read past its end if lines were missing.
    ASSERT_EQ(logs().lines().size(), c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(logs().lines()[i].type, c.lines[i].type);
      EXPECT_NE(logs().lines()[i].message.find(c.lines[i].message), std::string::npos)
          << logs().lines()[i].message;
    }
  }
}

TEST_F(MenuComponentsTest, NoticePagesStepThroughBothPagesToTheFollowUp) {
  auto notice = Child(nullptr, "Notice");
  auto pages = notice->AddComponent<NoticePages>();
  pages->firstPage = Child(notice, "First");
  pages->secondPage = Child(notice, "Second");
  // The follow-up sits outside the notice, since the last step switches the notice off as a whole.
  pages->followUp = Child(nullptr, "Next");
  pages->followUp->SetActive(false);
  pages->firstPage->SetActive(false);
  pages->secondPage->SetActive(false);
  pages->NextPage();  // neither page was active: the second shows
  EXPECT_TRUE(pages->secondPage->activeSelf());
  pages->NextPage();
  EXPECT_FALSE(notice->activeSelf());
  EXPECT_TRUE(pages->followUp->activeSelf());
}

TEST_F(MenuComponentsTest, VersionLabelsShowTheApplicationAndTheBuild) {
  auto go = Child(nullptr, "Version");
  auto label = go->AddComponent<VersionLabel>();
  label->label = go->AddComponent<Text>();
  // Both components live on one object but write to different texts: VersionLabel to the one
  // beside it, VersionText to the one on the Build object. Neither can overwrite the other's
  // result.
  auto text = go->AddComponent<VersionText>();
  auto other = Child(nullptr, "Build");
  text->versionLabel = other->AddComponent<Text>();
  StepFrames(1);
  EXPECT_EQ(label->label->text(), "v" + Application::version());
  EXPECT_EQ(text->versionLabel->text(), "ios data 1 build 1");
}

TEST_F(MenuComponentsTest, ThePickerListsItsEntriesInOrderAndABadDefinitionStartsNothing) {
  auto go = Child(nullptr, "Picker");
  go->SetActive(false);
  auto picker = go->AddComponent<CampaignPicker>();
  picker->dropdown = go->AddComponent<Dropdown>();
  int32_t count = 0;
  // The counter gives each asset its own path, so no entry replaces another's file. The file is
  // written before the load, and the load path leaves out the .json ending.
  auto asset = [&](const std::string& text) {
    const std::string path = "picker/entry" + std::to_string(count++);
    WriteData(path + ".json", text);
    return Resources::Load<TextAsset>(path);
  };
  // The first definition is valid JSON, but its Name is a number where a string is needed. It
  // fails when it is read as a campaign, not when the asset is loaded.
  picker->entries = {{"Bad", asset(R"({"Name": 3})")},
                     {"Challenge", asset(SourceData("campaigns/challenge.json"))},
                     {"Short", asset(SourceData("campaigns/short.json"))}};
  go->SetActive(true);
  StepFrames(1);
  ASSERT_EQ(picker->dropdown->options().size(), 3u);
  EXPECT_EQ(picker->dropdown->options()[2].text, "Short");
  // The dropdown still stands on option 0, the bad entry. The launch throws, and the session must
  // be left without a campaign; choosing option 2 afterwards shows that the picker still works.
  EXPECT_ANY_THROW(picker->LaunchSelected());
  EXPECT_FALSE(GameSession::Campaign());
  picker->dropdown->SetValue(2);
  picker->LaunchSelected();
  ASSERT_TRUE(GameSession::Campaign());
  EXPECT_EQ(GameSession::Campaign()->Name, "Short campaign");
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

TEST_F(MenuComponentsTest, AStoredLanguageMissingFromTheCodesSelectsTheFirst) {
  // The code ja is third in the list below and gives index 2; xx is not in it and gives 0. The
  // first pair spells out its type so that the second can take it over.
  for (const auto& [stored, index] : {std::pair<std::string, int32_t>{"ja", 2}, {"xx", 0}}) {
    SCOPED_TRACE(stored);
    PlayerPrefs::SetString(std::string(LanguageManager::kPreferenceKey), stored);
    auto go = Child(nullptr, "Languages");
    // The object stays inactive throughout, as StoredIndex is called directly and needs just the
    // preference and the codes.
    go->SetActive(false);
    auto dropdown = go->AddComponent<LanguageDropdown>();
    dropdown->Codes = {"en", "de", "ja"};
    EXPECT_EQ(dropdown->StoredIndex(), index);
  }
  // No manager in the scene and an index without a code: nothing happens.
  auto go = Child(nullptr, "Alone");
  auto dropdown = go->AddComponent<LanguageDropdown>();
  dropdown->OnSelected(5);
  EXPECT_TRUE(logs().Contains(LogType::Warning, "no language code for option 5"));
}

TEST_F(MenuComponentsTest, ALockedButtonShowsItsHintOnPressAndStaysDisabled) {
  for (const bool always : {false, true}) {
    SCOPED_TRACE(always);
    auto go = Child(nullptr, "Level");
    go->SetActive(false);
    go->AddComponent<Image>();
    auto button = go->AddComponent<LockableLevelButton>();
    button->alwaysUnlocked = always;
    // With alwaysUnlocked off, the condition decides. The first pass expects a locked button, so
    // it relies on FlagA being unset in the profile the test runs with.
    button->unlockCondition = [](const SaveProfile& p) { return p.FlagA; };
    button->lockOverlay = Child(go, "Lock");
    button->lockedHint = Child(go, "Hint");
    button->lockedHint->SetActive(false);
    button->hoverHighlight = Child(go, "Hover");
    button->hoverHighlight->SetActive(false);
    button->pointerEvents = go->AddComponent<EventTrigger>();
    button->lockedSound = go->AddComponent<AudioSource>();
    // The source needs a clip, or the isPlaying check after the press would have nothing to
    // observe.
    button->lockedSound->clip = AudioClip::Create("locked", 1, 1, 44100);
    go->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(button->IsUnlocked(), always);
    EXPECT_EQ(button->enabled(), always);
    EXPECT_EQ(button->lockOverlay->activeSelf(), !always);
    EXPECT_EQ(button->pointerEvents->triggers.size(), always ? 0u : 3u);
    // An unlocked button registers no triggers, so the press and release below apply to the locked
    // pass alone.
    if (always) continue;
    BaseEventData data;
    // The callbacks are invoked through the trigger list, as the button has disabled itself and
    // the hint must work regardless. PointerDown shows the hint and plays the sound; PointerUp
    // hides the hint.
    for (auto& entry : button->pointerEvents->triggers) {
      if (entry.eventID == EventTriggerType::PointerDown) entry.callback.Invoke(data);
    }
    EXPECT_TRUE(button->lockedHint->activeSelf());
    EXPECT_TRUE(button->lockedSound->isPlaying());
    for (auto& entry : button->pointerEvents->triggers) {
      if (entry.eventID == EventTriggerType::PointerUp) entry.callback.Invoke(data);
    }
    EXPECT_FALSE(button->lockedHint->activeSelf());
    EXPECT_FALSE(button->enabled());
    PointerEventData pointer(nullptr);
    button->OnPointerEnter(pointer);
    EXPECT_FALSE(button->hoverHighlight->activeSelf());  // a mobile platform
  }
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

TEST_F(MenuComponentsTest, CharacterSelectionReadsTheModeKeysAndFallsBackForDescriptions) {
  // Ada has just a plain description, while Bram has a plain one and one for mode a. This covers
  // both the fallback and the case where the mode's own text wins.
  UseTestLanguage({{"character.description.Ada", "Plain"},
                   {"character.description.Bram.a", "A"},
                   {"character.description.Bram", "B plain"}});
  auto go = Child(nullptr, "Characters");
  go->SetActive(false);
  auto panel = go->AddComponent<CharacterSelectPanel>();
  auto mapping = ScriptableObject::CreateInstance<GuyMapping>();
  mapping->entries = {{"plain", "Cleo", {1, 0, 0, 1}, {0, 1, 0, 1}, nullptr},
                      {"b", "Ada", {0, 0, 1, 1}, {1, 1, 0, 1}, nullptr},
                      {"a", "Bram", {0, 1, 1, 1}, {1, 0, 1, 1}, nullptr}};
  panel->guyMapping = mapping;
  panel->normalFrameSprite = Sprite::Create(nullptr, Rect(0, 0, 1, 1), {0.5f, 0.5f});
  panel->selectedFrameSprite = Sprite::Create(nullptr, Rect(0, 0, 2, 2), {0.5f, 0.5f});
  // The two items differ only in keyModeA: the first finds Bram, while the second names a key the
  // mapping lacks.
  for (int32_t i = 0; i < 2; ++i) {
    CharacterItem item;
    item.frameImage = Child(go, "Frame")->AddComponent<Image>();
    item.colorGraphic = item.frameImage;
    item.key = "plain";
    item.keyModeB = "b";
    item.keyModeA = i == 0 ? "a" : "missing";
    item.detailNameText = Child(go, "DetailName")->AddComponent<Text>();
    item.detailObject = Child(go, "Detail")->AddComponent<Image>();
    item.detailObject->gameObject()->SetActive(false);
    panel->items.push_back(item);
  }
  for (int32_t i = 0; i < 4; ++i) {
    const std::string path = "characters/definition" + std::to_string(i);
    // Definition 3 is the short campaign and the other three are the full one, so the campaign's
    // name later tells whether index 3 was used.
    WriteData(path + ".json", SourceData(i == 3 ? "campaigns/short.json" : "campaigns/full.json"));
    panel->definitionAssets[static_cast<std::size_t>(i)] = Resources::Load<TextAsset>(path);
  }
  go->SetActive(true);

  // With both flags set, keyModeB wins: both items resolve to b, which is Ada with the blue first
  // colour, and definition 3 is chosen.
  panel->Setup(true, true);
  ASSERT_EQ(panel->entries.size(), 2u);
  EXPECT_EQ(panel->entries[0].key, "b");
  EXPECT_EQ(panel->entries[1].key, "b");
  EXPECT_EQ(panel->items[0].colorGraphic->color(), Color(0, 0, 1, 1));
  EXPECT_EQ(panel->ChosenDefinition(), panel->definitionAssets[3]);
  // The modeA description of Ada has no text: the plain one is used.
  EXPECT_EQ(panel->Description(0), "Plain");

  // A second Setup on the same panel must replace the earlier entries. With the second flag off,
  // keyModeA applies.
  panel->Setup(true, false);
  EXPECT_EQ(panel->entries[0].key, "a");
  EXPECT_FALSE(panel->entries[1].characterName.has_value());  // no entry: the empty record
  EXPECT_EQ(panel->Description(0), "A");
  panel->SelectCharacter(0, true);
  EXPECT_EQ(panel->items[0].frameImage->sprite(), panel->selectedFrameSprite);
  panel->SelectCharacter(1, true);
  // Deselecting restores the normal frame but keeps selectedIndex at 1. StartCampaign below
  // therefore still works on item 1, whose record is empty.
  panel->SelectCharacter(1, false);
  EXPECT_EQ(panel->selectedIndex, 1);
  EXPECT_EQ(panel->items[1].frameImage->sprite(), panel->normalFrameSprite);
  panel->StartCampaign();  // the empty record: nothing starts
  EXPECT_FALSE(GameSession::Campaign());
  panel->SelectCharacter(0, true);
  panel->StartCampaign();
  ASSERT_TRUE(GameSession::Campaign());
  EXPECT_EQ(GameSession::Campaign()->Name, "Full campaign");
}

}  // namespace
}  // namespace frontend
