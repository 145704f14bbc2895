// The online campaign set-up: participant slots, seed codes, presets and the creation requests
// over the loopback service.
#include "frontend/menus/online_campaign_setup.h"

#include <functional>
#include <thread>

#include "frontend/app/http_client.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/menus/online_users_panel.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "frontend/ui/widgets/test_language.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/online_service_server/online_service_server.h"
#include "testing/online_service_server/social_script.h"

namespace frontend {
namespace {

using namespace platform::engine;
using ::testing_support::OnlineServiceServer;
using ::testing_support::ScriptedReply;
using ::testing_support::SocialScript;
using P = OnlineServiceProtocol;
using S = OnlineServiceProtocol::Json::Setup;
// The code length, used below to count digit places from the end: N - 1 is the last digit, which
// carries the preset, and N - 4 to N - 2 are slider digits.
constexpr int32_t N = OnlineCampaignSetup::kCodeLength;

// Indexes 0 to 2 map to 10, 20 and 30. An index outside that range, here 3 and -1, falls back to
// the first level instead of failing.
TEST(OnlineCampaignSetupRules, FillLevelsAndKindsByIndex) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 10}, {1, 20}, {2, 30}, {3, 10}, {-1, 10}};
  for (const auto& [index, level] : cases) {
    EXPECT_EQ(OnlineCampaignSetup::FillLevelForIndex(index), level) << index;
  }
  // An index without a kind yields an empty key.
  EXPECT_EQ(OnlineCampaignSetup::KindKey(3), "");
}

// Ten digits pass and nine do not. The minus sign is refused although "-123456789" has ten
// characters and would parse as a number, so the check goes character by character.
TEST(OnlineCampaignSetupRules, CodesAreDigitsOnlyOfTheExactLength) {
  EXPECT_TRUE(OnlineCampaignSetup::IsValidCode("0123456789"));
  EXPECT_FALSE(OnlineCampaignSetup::IsValidCode("012345678"));
  EXPECT_FALSE(OnlineCampaignSetup::IsValidCode("01234x6789"));
  EXPECT_FALSE(OnlineCampaignSetup::IsValidCode("-123456789"));
  // DigitAt answers -1 for a character that is no digit, for an index equal to the length and for
  // a negative index, so callers can probe a half-typed code without checking its length first.
  EXPECT_EQ(OnlineCampaignSetup::DigitAt("12a", 2), -1);
  EXPECT_EQ(OnlineCampaignSetup::DigitAt("12a", 3), -1);
  EXPECT_EQ(OnlineCampaignSetup::DigitAt("12a", -1), -1);
  EXPECT_EQ(OnlineCampaignSetup::DigitAt("12a", 1), 2);
}

// Runs the real set-up component against a loopback server, signed in as user 1, who takes the
// first seat on Init. Init is left to the tests, because several of them change presets or add
// widgets that must be in place before it runs.
class OnlineCampaignSetupTest : public CanvasTest {
 protected:
  void SetUp() override {
    // The loopback server is reached over plain HTTP, so this must be allowed before the first
    // request.
    HttpClient::SetPlainHttpAllowed(true);
    service = OnlineService::Instance();
    service->BaseUrl = server.BaseUrl();
    service->SecondBaseUrl = social.SecondBaseUrl();
    StepFrames(1);
    service->User().Token = "signed-in";
    service->User().UserId = 1;
    service->User().Name = "Digger";
    // The users are named user1 to user6. The search tests rely on those names to find ids 3, 4
    // and 5.
    for (int32_t id = 1; id <= 6; ++id) social.AddUser(id, "user" + std::to_string(id));
    social.Install();

    const Ref<GameObject> root = Child(canvas->gameObject(), "Setup");
    // The object stays inactive while its fields are filled in and is switched on at the end, when
    // the component has its widgets and presets.
    root->SetActive(false);
    setup = root->AddComponent<OnlineCampaignSetup>();
    setup->rowsParent = Child(root, "Rows");
    setup->codeField = Child(root, "Code")->AddComponent<InputField>();
    setup->createButton = Child(root, "Create")->AddComponent<Button>();
    // Sliders run from 0 to 4, the same range as the slider digits of a code, so one digit is one
    // slider position.
    for (int k = 0; k < 4; ++k) {
      setup->sliders[k] = Child(root, "Slider")->AddComponent<Slider>();
      setup->sliders[k]->SetMinValue(0);
      setup->sliders[k]->SetMaxValue(4);
    }
    // Preset i has i as its code digit, so the last digit of a code picks presets[i]. With each
    // range at 0 to 100, a slider step is worth 25: digit 3 gives 75.
    for (std::size_t i = 0; i < setup->presets.size(); ++i) {
      ArtifactMapping& preset = setup->presets[i];
      preset.artifactText = "preset" + std::to_string(i);
      preset.keyId = static_cast<int32_t>(i);
      preset.codeDigit = static_cast<int32_t>(i);
      for (auto& range : preset.ranges) range = {0, 100};
    }
    root->SetActive(true);
  }

  // Makes a child with a RectTransform, which the UI widgets added to it need for layout.
  Ref<GameObject> Child(const Ref<GameObject>& parent, const char* name) {
    auto go = GameObject::Create(name);
    go->EnsureRectTransform();
    go->transform()->SetParent(parent->transform(), false);
    return go;
  }
  // Waits until the service has no request in flight, then runs two more frames so that work
  // started by the last reply can finish before the test looks at the result.
  void Settle() {
    StepUntilWithin([&] { return service->RequestCount() == 0; });
    StepFrames(2);
  }

  OnlineServiceServer server;
  // Takes the server by reference, so it has to be declared after it: members are built in order
  // and destroyed in reverse.
  SocialScript social{server, 1};
  Ref<OnlineService> service;
  Ref<OnlineCampaignSetup> setup;
};

// Codes are random, so many are drawn, with both values of the argument in turn, and the limits
// are checked on each one.
TEST_F(OnlineCampaignSetupTest, GeneratedCodesKeepTheirDigitRanges) {
  setup->Init();
  for (int i = 0; i < 300; ++i) {
    const std::string code = setup->GenerateCode(i % 2 == 0);
    ASSERT_TRUE(OnlineCampaignSetup::IsValidCode(code)) << code;
    // With ten digits these are places 6, 7 and 8. A digit above 4 there would lie beyond the end
    // of its slider.
    for (int32_t p = N - 4; p <= N - 2; ++p) EXPECT_LE(OnlineCampaignSetup::DigitAt(code, p), 4);
    EXPECT_LT(OnlineCampaignSetup::DigitAt(code, N - 1), 5);
  }
  // With true the last digit is 0, which stands for the first preset here.
  EXPECT_EQ(OnlineCampaignSetup::DigitAt(setup->GenerateCode(true), N - 1), 0);
}

// The typed code ends in 1112: three slider digits at 1 and preset digit 2. Selecting the fixed
// preset 2 moves the sliders to their maximum of 4 and rewrites the ending to 4442.
TEST_F(OnlineCampaignSetupTest, AFixedPresetWritesTheSliderMaximaIntoTheCode) {
  setup->presets[2].fixed = true;
  setup->Init();
  setup->codeField->SetTextWithoutNotify("1234511112");
  setup->SelectPreset(2);
  const std::string code = setup->Code();
  EXPECT_EQ(code.substr(N - 4), "4442");
  for (const auto& slider : setup->sliders) EXPECT_EQ(slider->value(), 4.0f);
}

// Create depends on two conditions, a second participant and, in seed mode, a full code. The test
// breaks and mends them one after the other on the same set-up.
TEST_F(OnlineCampaignSetupTest, CreateNeedsASecondParticipantAndInSeedModeACompleteCode) {
  setup->Init();
  // Init seats the signed-in user by itself, so one id is present before anyone is picked.
  EXPECT_EQ(setup->participantIds, std::vector<int32_t>{1});
  EXPECT_FALSE(setup->createButton->interactable());
  setup->rows[1]->SetUser(2, "user2");
  EXPECT_TRUE(setup->createButton->interactable());
  // SetTextWithoutNotify does not run the field's listeners, so OnCodeEdited is called by hand to
  // have the button judged again.
  setup->codeField->SetTextWithoutNotify("123");
  setup->OnCodeEdited();
  EXPECT_FALSE(setup->createButton->interactable());
  // The short code is still in the field here. Create opens up because standard mode does not look
  // at it.
  setup->ShowStandardMode();
  EXPECT_TRUE(setup->createButton->interactable());
  setup->rows[1]->Clear();
  EXPECT_EQ(setup->participantIds, std::vector<int32_t>{1});
  EXPECT_FALSE(setup->createButton->interactable());
}

TEST_F(OnlineCampaignSetupTest, TheMissingLineNamesWhatCreateStillWaitsFor) {
  // The count placeholder is filled with the code length, so the expected text becomes "10
  // digits".
  UseTestLanguage({{std::string(OnlineCampaignSetup::kMissingFriendKey), "a friend"},
                   {std::string(OnlineCampaignSetup::kMissingCodeKey), "{count} digits"}});
  // The shared fixture has no such label, so it is added before Init, which sets its first text.
  setup->missingText = Child(setup->gameObject(), "Missing")->AddComponent<Text>();
  setup->Init();
  const auto typeCode = [this](const char* code) {
    setup->codeField->SetTextWithoutNotify(code);
    setup->OnCodeEdited();
  };
  struct Step {
    const char* name;
    std::function<void()> run;
    const char* missing;  // empty: Create can be pressed and the line is hidden
  };
  // The steps build on each other: each starts from the seats, code and mode the previous one
  // left. When both things are missing, the friend comes first and the code follows on a new line.
  const Step steps[] = {
      {"the player alone", [] {}, "a friend"},
      {"and a short code", [&] { typeCode("123"); }, "a friend\n10 digits"},
      {"a friend seated", [&] { setup->rows[1]->SetUser(2, "user2"); }, "10 digits"},
      {"the code complete", [&] { typeCode("1234512340"); }, ""},
      {"a short code again", [&] { typeCode("12"); }, "10 digits"},
      // The standard settings need no code.
      {"standard mode", [&] { setup->ShowStandardMode(); }, ""},
      {"the friend gone", [&] { setup->rows[1]->Clear(); }, "a friend"},
      {"seed mode again", [&] { setup->ShowSeedMode(); }, "a friend\n10 digits"},
  };
  // Three things must agree after a step: the button is usable exactly when nothing is missing,
  // the line is visible exactly when something is, and its text names just the missing parts.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.run();
    const std::string missing = step.missing;
    EXPECT_EQ(setup->createButton->interactable(), missing.empty());
    EXPECT_EQ(setup->missingText->gameObject()->activeSelf(), !missing.empty());
    EXPECT_EQ(setup->missingText->text(), missing);
  }
}

// Seats fill from the front whichever slot is used for the pick, so participantIds has no gaps and
// its order is the order of picking.
TEST_F(OnlineCampaignSetupTest, SlotsRefuseADuplicateAndAFifthUserAndFillTheFirstEmptyOne) {
  setup->Init();
  setup->rows[2]->SetUser(2, "user2");
  // A pick through a later slot went into the first empty one.
  EXPECT_EQ(setup->rows[1]->userId, 2);
  EXPECT_EQ(setup->rows[2]->userId, ParticipantSlot::kEmpty);
  // User 2 is seated already, so this pick changes nothing, although slot 3 is free and the name
  // differs.
  setup->rows[3]->SetUser(2, "again");
  EXPECT_EQ(setup->participantIds, (std::vector<int32_t>{1, 2}));
  // Slot 1 is taken by user 2. A pick through a taken slot does not replace its user but goes to
  // the next empty seat, so 3 and 4 land in slots 2 and 3, and 5 finds no seat left.
  setup->rows[1]->SetUser(3, "user3");
  setup->rows[1]->SetUser(4, "user4");
  setup->rows[1]->SetUser(5, "user5");
  EXPECT_EQ(setup->participantIds, (std::vector<int32_t>{1, 2, 3, 4}));
  // The own slot cannot be cleared.
  setup->rows[0]->Clear();
  EXPECT_EQ(setup->participantIds.front(), 1);
}

// The reply is held back for 0.2 seconds, so both picks happen before the name is known. The
// second can be refused only because the first one put its id in the seat without waiting for the
// reply.
TEST_F(OnlineCampaignSetupTest, APickWithoutANameReservesTheIdAtOnceAndShowsTheRepliedName) {
  server.SetReply("GET", P::FormatPath(P::kByIdPath, 5),
                  ScriptedReply::Status(200, R"({"name":"Eve"})").Delay(0.2));
  setup->Init();
  setup->rows[1]->ChooseFromPicker(5);
  setup->rows[2]->ChooseFromPicker(5);  // a quick second pick of the same user
  EXPECT_EQ(setup->participantIds, (std::vector<int32_t>{1, 5}));
  // Once the reply is in, the name reaches both the slot's field and its label.
  Settle();
  EXPECT_EQ(setup->rows[1]->userName, "Eve");
  EXPECT_EQ(setup->rows[1]->nameLabel->text(), "Eve");
}

// A search sends the typed text as the query parameter of the user path and seats the user from
// the reply, taking both the id and the name from there.
TEST_F(OnlineCampaignSetupTest, ASearchShowsTheFoundUsersNameNotTheTypedText) {
  setup->Init();
  setup->rows[1]->Search("user3");
  Settle();
  EXPECT_EQ(setup->rows[1]->userId, 3);
  EXPECT_EQ(setup->rows[1]->userName, "user3");
  EXPECT_EQ(server.RequestsTo(std::string(P::kUserPath)).back().Param(P::kUserQueryParam), "user3");
}

// The code 1234543213 ends in 3, 2, 1, 3: the slider digits and then preset 3. With ranges of 0 to
// 100 the digits 1, 3 and 2 become 25, 75 and 50 in the request.
TEST_F(OnlineCampaignSetupTest, ASeedCampaignPostsItsCodeAndParametersOnce) {
  setup->Init();
  setup->rows[1]->SetUser(2, "user2");
  setup->codeField->SetText("1234543213");
  setup->currentPreset = -1;
  setup->SelectPreset(3);
  setup->OnCodeEdited();
  ASSERT_TRUE(setup->createButton->interactable());
  setup->Create();
  Settle();
  const std::vector<nlohmann::json> created = social.CreatedSeedCampaigns();
  // The size is asserted, not merely expected, because the lines below index the first entry and
  // would read past an empty list.
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0][S::kSeed], 1234543213);
  EXPECT_EQ(created[0][S::kPreset], "preset3");
  EXPECT_EQ(created[0][S::kParticipants], (std::vector<int32_t>{1, 2}));
  // Slider 1 is the digit before the last (1 of 4: 25), slider 3 the fourth from the end.
  EXPECT_EQ(created[0][S::kA], 25);
  EXPECT_EQ(created[0][S::kB], 75);
  EXPECT_EQ(created[0][S::kC], 50);
  // A seed campaign must not show up among the standard ones as well.
  EXPECT_TRUE(social.CreatedCampaigns().empty());
}

// Seats of both looks, beside a friend picker, with the set-up's search box.
class ParticipantSlotTest : public OnlineCampaignSetupTest {
 protected:
  // The base set-up runs first because everything here is attached to the set-up object it
  // creates.
  void SetUp() override {
    OnlineCampaignSetupTest::SetUp();
    // The offline search case opens a real popup, which needs its prefab registered.
    RegisterPopupPrefabs();
    UseTestLanguage({{std::string(ParticipantSlot::kNotFoundKey), "nobody"}});
    // Each state gets a sprite object of its own, so that comparing references tells which one a
    // seat shows.
    for (Ref<Sprite>* sprite : {&empty, &filled, &emptyFace, &filledFace, &lockedFace,
                                &emptyHighlight, &filledHighlight}) {
      *sprite = Sprite::Create(Texture2D::Create(4, 4), {0, 0, 4, 4});
    }
    const Ref<GameObject> root = setup->gameObject();
    setup->messageText = Child(root, "Message")->AddComponent<Text>();
    setup->searchBox = Child(root, "Search");
    setup->searchInput = Child(setup->searchBox, "Input")->AddComponent<InputField>();
    setup->searchButton = Child(setup->searchBox, "Find")->AddComponent<Button>();
    setup->searchBox->SetActive(false);
    const Ref<GameObject> picker = Child(canvas->gameObject(), "Picker");
    setup->friendPicker = picker->AddComponent<OnlineUsersPanel>();
    setup->friendPicker->Section3.listParent = Child(picker, "List");
    picker->SetActive(false);
  }
  // The seat maker of the look.
  void UseLook(bool profileView) {
    // MakeRow must be set before Init, which builds the seats through it. A test may call UseLook
    // again: Init then starts afresh with new seats, so references into rows have to be fetched
    // again after the call.
    setup->MakeRow = [this, profileView](const Ref<GameObject>& parent) {
      const Ref<GameObject> go = Child(parent, "Seat");
      const Ref<ParticipantSlot> slot = go->AddComponent<ParticipantSlot>();
      slot->usesProfileView = profileView;
      const Ref<GameObject> face = Child(go, "Button");
      const Ref<Image> image = face->AddComponent<Image>();
      slot->slotButton = face->AddComponent<Button>();
      slot->slotButton->targetGraphic = image;
      slot->nameLabel = Child(face, "Name")->AddComponent<Text>();
      slot->hintLabel = Child(face, "Hint")->AddComponent<Text>();
      slot->stateImage = Child(go, "State")->AddComponent<Image>();
      // The seat starts with the pictures and markers of an empty one. Init then fills the
      // player's own seat.
      slot->stateImage->SetSprite(empty);
      slot->emptySprite = empty;
      slot->filledSprite = filled;
      slot->emptyButtonSprite = emptyFace;
      slot->filledButtonSprite = filledFace;
      slot->lockedButtonSprite = lockedFace;
      slot->emptyButtonStates.highlightedSprite = emptyHighlight;
      slot->filledButtonStates.highlightedSprite = filledHighlight;
      slot->emptyMarker = Child(go, "EmptyMarker");
      slot->filledMarker = Child(go, "FilledMarker");
      slot->filledMarker->SetActive(false);
      slot->lockHidden = Child(go, "Remove");
      return slot;
    };
    setup->Init();
    StepFrames(1);
  }
  // Reads the picture from the button's target graphic, the image on which the button also swaps
  // its highlighted sprite.
  static Ref<Sprite> Face(const ParticipantSlot& slot) {
    return slot.slotButton->targetGraphic.As<Image>()->sprite();
  }
  bool PickerShown() const { return setup->friendPicker->gameObject()->activeSelf(); }
  bool SetupShown() const { return setup->gameObject()->activeSelf(); }

  Ref<Sprite> empty, filled, emptyFace, filledFace, lockedFace, emptyHighlight, filledHighlight;
};

// Follows one seat through empty and filled several times, because its click means something
// different in each state: it clears a filled seat and opens the picker on an empty one.
TEST_F(ParticipantSlotTest, TheSpriteLookSwapsTheSeatsPictureFaceAndClickWithItsState) {
  UseLook(false);
  // The player's own seat is filled but locked: it has a face of its own, and its button is
  // disabled so that a click cannot clear it.
  const ParticipantSlot& own = *setup->rows[0];
  EXPECT_EQ(own.stateImage->sprite(), filled);
  EXPECT_EQ(Face(own), lockedFace);
  EXPECT_FALSE(own.slotButton->enabled());
  EXPECT_FALSE(own.hintLabel->gameObject()->activeSelf());

  // The first empty seat. The first step picks through rows[3], yet the user must appear here.
  ParticipantSlot& seat = *setup->rows[1];
  struct Step {
    const char* name;
    std::function<void()> run;
    bool taken;
  };
  const Step steps[] = {
      {"a user with a name", [&] { setup->rows[3]->SetUser(2, "Bea"); }, true},
      // The filled seat's click clears it.
      {"its click", [&] { seat.slotButton->onClick.Invoke(); }, false},
      {"chosen again", [&] { seat.SetUser(2, "Bea"); }, true},
      {"cleared", [&] { seat.Clear(); }, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.run();
    // The checks cover everything that hangs on the state, highlight sprite and participant count
    // included, since a part left over from the previous state would give the seat a mixed look.
    EXPECT_EQ(seat.userId, step.taken ? 2 : ParticipantSlot::kEmpty);
    EXPECT_EQ(seat.stateImage->sprite(), step.taken ? filled : empty);
    EXPECT_EQ(Face(seat), step.taken ? filledFace : emptyFace);
    EXPECT_EQ(seat.slotButton->spriteState.highlightedSprite,
              step.taken ? filledHighlight : emptyHighlight);
    EXPECT_EQ(seat.nameLabel->gameObject()->activeSelf(), step.taken);
    EXPECT_EQ(seat.hintLabel->gameObject()->activeSelf(), !step.taken);
    EXPECT_EQ(setup->participantIds.size(), step.taken ? 2u : 1u);
  }
  // The empty seat's click opens the picker, in the set-up's place.
  seat.slotButton->onClick.Invoke();
  EXPECT_TRUE(PickerShown());
  EXPECT_FALSE(SetupShown());
}

// Both looks must give the same seating. They differ in whether the set-up is hidden while the
// picker is open and in whether the filled marker is used.
TEST_F(ParticipantSlotTest, APickFromThePickerSeatsTheUserAndBringsTheSetUpBack) {
  server.SetReply("GET", P::FormatPath(P::kByIdPath, 3),
                  ScriptedReply::Status(200, R"({"name":"user3"})"));
  // UseLook starts the set-up afresh on each pass, so the pick through rows[2] again lands in
  // rows[1], the first empty seat.
  for (const bool profileView : {true, false}) {
    SCOPED_TRACE(profileView ? "profile view" : "sprites");
    UseLook(profileView);
    ParticipantSlot& seat = *setup->rows[2];
    seat.OpenPicker();
    EXPECT_TRUE(PickerShown());
    // Only the sprite look gives the picker the set-up's place.
    EXPECT_EQ(SetupShown(), profileView);
    // The picker closes and the id is seated in the same call. The name follows with the reply, so
    // it is checked after Settle.
    seat.ChooseFromPicker(3);
    EXPECT_FALSE(PickerShown());
    EXPECT_TRUE(SetupShown());
    EXPECT_EQ(setup->rows[1]->userId, 3);
    Settle();
    EXPECT_EQ(setup->rows[1]->userName, "user3");
    EXPECT_EQ(setup->rows[1]->filledMarker->activeSelf(), profileView);
  }
}

// The three cases are a user who is found, a name nobody has and a failed connection. Only the
// first closes the search box; the other two leave it open for another try.
TEST_F(ParticipantSlotTest, ThePickersSearchFindsAUserByNameOrSaysWhyNot) {
  struct Case {
    const char* typed;
    bool offline;
    int32_t seated;       // the seat's user afterwards
    const char* message;  // the set-up's message text
    bool popup;           // the connection-error popup
    bool boxStays;
  };
  const Case cases[] = {
      {"user4", false, 4, "", false, false},
      {"nobody here", false, ParticipantSlot::kEmpty, "nobody", false, true},
      {"user4", true, ParticipantSlot::kEmpty, "", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.offline ? " offline" : ""));
    UseLook(false);
    // What a failed search before said: each search tells its own outcome only.
    setup->messageText->SetText("nobody");
    ParticipantSlot& seat = *setup->rows[1];
    // Opening the picker from a seat also gives it a secondary action, bound to that seat. Running
    // it swaps the picker for the set-up with the search box open.
    seat.OpenPicker();
    ASSERT_TRUE(setup->friendPicker->SecondaryAction);
    setup->friendPicker->RunSecondaryAction();
    EXPECT_FALSE(PickerShown());
    EXPECT_TRUE(SetupShown());
    EXPECT_TRUE(setup->searchBox->activeSelf());
    // Points the service at a loopback port where the connection is expected to fail. The real
    // address is put back right after the search, so the next case starts online.
    if (c.offline) service->BaseUrl = "http://127.0.0.1:9";
    setup->searchInput->SetText(c.typed);
    setup->searchButton->onClick.Invoke();
    Settle();
    service->BaseUrl = server.BaseUrl();
    EXPECT_EQ(seat.userId, c.seated);
    // In the found and offline cases the expected text is empty, which also proves that the
    // "nobody" written above was removed.
    EXPECT_EQ(setup->messageText->text(), c.message);
    const auto popups = Object::FindObjectsOfType<GlobalPopup>();
    EXPECT_EQ(!popups.empty(), c.popup);
    // A popup left alive would be counted by FindObjectsOfType in the next case.
    for (const auto& popup : popups) Object::Destroy(popup->gameObject());
    EXPECT_EQ(setup->searchBox->activeSelf(), c.boxStays);
    // The failed cases leave the box open, so it is closed by hand. The frame after it lets the
    // popup's destruction take effect.
    setup->searchBox->SetActive(false);
    StepFrames(1);
  }
}

// Leaving the picker does not wait for the service: the seat is still empty right after the call
// and is filled when the reply arrives.
TEST_F(ParticipantSlotTest, SearchAndReturnLeavesThePickerAtOnceAndSeatsTheUserOnTheReply) {
  UseLook(false);
  ParticipantSlot& seat = *setup->rows[1];
  seat.OpenPicker();
  seat.SearchAndReturn("user5");
  EXPECT_FALSE(PickerShown());
  EXPECT_TRUE(SetupShown());
  EXPECT_EQ(seat.userId, ParticipantSlot::kEmpty);
  Settle();
  EXPECT_EQ(seat.userId, 5);
  EXPECT_EQ(setup->participantIds, (std::vector<int32_t>{1, 5}));
}

}  // namespace
}  // namespace frontend
