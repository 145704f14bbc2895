/*
 * Runs the form that creates an online campaign, from its seats to the request. Init builds the
 * rows and puts the player in the locked first one; other seats fill through a friend picker or a
 * search and report to the set-up, whose participantIds is the list that gets sent. In seed mode
 * the code field and the sliders carry the same digits, and the last digit stands for the preset.
 * Create sends the standard or the seed settings, depending on the mode.
 */
#include "frontend/menus/online_campaign_setup.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/logging.h"
#include "frontend/app/error_popups.h"
#include "frontend/app/http_response.h"
#include "frontend/app/online_data_cache.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/menus/account_panel.h"
#include "frontend/menus/online_users_panel.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/toggle_option.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Ref;
using S = OnlineServiceProtocol::Json::Setup;
namespace parts = popup_parts;

namespace {

base::LoggerPtr OnlineCampaignSetupLog() {
  static const base::LoggerPtr logger = base::GetLogger("OnlineCampaignSetup");
  return logger;
}

// The fallback row for a set-up without its own MakeRow. It has a button, a name and a fill label;
// the markers, hint and state image stay null, which ParticipantSlot allows for by testing them
// before use.
Ref<ParticipantSlot> PlainSlot(const Ref<GameObject>& parent) {
  const Ref<GameObject> go = parts::Child(parent, "Slot");
  parts::PlaceCentred(go, {0, 0}, {600, 70});
  const Ref<ParticipantSlot> slot = go->AddComponent<ParticipantSlot>();
  auto button = parts::MakeButton(go, "Seat", {0, 0}, {600, 70});
  slot->slotButton = button.button;
  slot->nameLabel = button.label;
  slot->fillLabel = parts::CentredText(go, "Fill", {0, -40}, {600, 30}, 22);
  return slot;
}

}  // namespace

// timeLimit goes out in seconds, with 0 for no limit, as the two time setters store it.
nlohmann::json OnlineCampaignSettings::ToJson() const {
  return {{S::kParticipants, participantIds}, {S::kKind, kindKey},
          {S::kFillLevel, fillLevel},         {S::kStartMoney, startMoney},
          {S::kTimeLimit, timeLimit},         {S::kFillSeats, fillEmptySeats}};
}

nlohmann::json OnlineSeedCampaignSettings::ToJson() const {
  return {{S::kParticipants, participantIds},
          {S::kSeed, seed},
          {S::kPreset, presetKey},
          {S::kA, a},
          {S::kB, b},
          {S::kC, c},
          {S::kD, d}};
}

// ---- ParticipantSlot ----

void ParticipantSlot::Start() {
  if (!slotButton) return;
  const Ref<ParticipantSlot> self(this);
  // This handler reads userId at the click. Once SetButtonLook has run, its own handler, fixed to
  // filled or empty, takes over; slots with the profile view keep this one.
  slotButton->onClick.RemoveAllListeners();
  slotButton->onClick.AddListener([self] {
    if (!self || self->locked) return;
    if (self->userId == kEmpty) {
      self->OpenPicker();
    } else {
      self->Clear();
    }
  });
}

// Changes the face, the button states and the click action together, so that a seat that looks
// filled clears on a click and one that looks empty opens the picker.
void ParticipantSlot::SetButtonLook(const Ref<platform::engine::Sprite>& face,
                                    const platform::engine::SpriteState& states, bool filled) {
  if (!slotButton) return;
  if (const Ref<platform::engine::Image> image =
          slotButton->targetGraphic.As<platform::engine::Image>()) {
    image->SetSprite(face);
  }
  slotButton->spriteState = states;
  // Fill and Clear come through here repeatedly; without the removal one click would run the
  // actions of earlier states as well.
  slotButton->onClick.RemoveAllListeners();
  const Ref<ParticipantSlot> self(this);
  slotButton->onClick.AddListener([self, filled] {
    if (!self || self->locked) return;
    if (filled) {
      self->Clear();
    } else {
      self->OpenPicker();
    }
  });
}

void ParticipantSlot::ShowSetup(bool shown) {
  if (setupPanel) setupPanel->gameObject()->SetActive(shown);
}

// Seats the user in the first empty row, which need not be this one: with rows 0 and 2 taken, a
// pick made from row 3 lands in row 1. A duplicate, or a user beyond the maximum, is dropped
// without a message. Without a name, the seat is taken first and the name is fetched by id.
void ParticipantSlot::SetUser(int32_t id, std::optional<std::string> name) {
  const Ref<OnlineCampaignSetup> setup = setupPanel;
  if (!setup) return;
  if (setup->HasParticipant(id) ||
      setup->participantIds.size() >= OnlineCampaignSetup::kMaxParticipants) {
    return;
  }
  Ref<ParticipantSlot> target(this);
  for (const Ref<ParticipantSlot>& slot : setup->rows) {
    if (slot && slot->userId == kEmpty) {
      target = slot;
      break;
    }
  }
  // With no empty row found, the target is still this slot; if it is taken, its user stays.
  if (target->userId != kEmpty) return;
  // The id is taken at once, so that quick picks cannot pass the duplicate and size checks.
  target->userId = id;
  setup->AddParticipant(id);
  if (name) {
    target->Fill(id, *name);
    return;
  }
  // The empty name leaves the hint label visible until the reply brings a real one.
  target->Fill(id, std::string());
  OnlineService::Instance()
      ->GetById(id)
      .Then([target, id](const nlohmann::json& reply) {
        // While the request ran, the row may have been destroyed, cleared or given to someone
        // else; a late name must not land on another user.
        if (!target || target->userId != id) return;
        const auto it =
            reply.is_object() ? reply.find(OnlineServiceProtocol::Json::kName) : reply.end();
        if (reply.is_object() && it != reply.end() && it->is_string()) {
          target->Fill(id, it->get<std::string>());
        }
      })
      .ThenOrReport();
}

// Changes the display and userName but not userId or the participant list, which SetUser has
// already set. It may run twice for one user, first with an empty name and then with the fetched
// one.
void ParticipantSlot::Fill(int32_t id, const std::string& name) {
  userName = name;
  if (nameLabel) {
    nameLabel->SetText(name);
    nameLabel->gameObject()->SetActive(true);
  }
  if (usesProfileView) {
    if (emptyMarker) emptyMarker->SetActive(false);
    if (filledMarker) filledMarker->SetActive(true);
    if (profileView) OnlineDataCache::GetByIdThen(profileView, id).ThenOrReport();
  } else {
    // The hint goes once a name shows.
    if (hintLabel && !name.empty()) hintLabel->gameObject()->SetActive(false);
    if (stateImage) stateImage->SetSprite(filledSprite);
    // A locked seat keeps its locked face and gets no click action back, for instance when a name
    // arrives late.
    if (!locked) SetButtonLook(filledButtonSprite, filledButtonStates, true);
  }
  if (setupPanel && setupPanel->pickHint) setupPanel->pickHint->SetActive(false);
}

// Comes after SetUser in Init, because Fill gives the button its filled look and this then
// replaces it with the locked one. Clear and the click handlers test the flag, so the seat keeps
// its user.
void ParticipantSlot::Lock() {
  locked = true;
  if (usesProfileView) {
    if (lockHidden) lockHidden->SetActive(false);
  } else if (slotButton) {
    if (const Ref<platform::engine::Image> image =
            slotButton->targetGraphic.As<platform::engine::Image>()) {
      image->SetSprite(lockedButtonSprite);
    }
    slotButton->SetEnabled(false);
  }
  if (slotButton) slotButton->SetInteractable(false);
}

void ParticipantSlot::Clear() {
  if (locked || userId == kEmpty) return;
  if (usesProfileView) {
    if (emptyMarker) emptyMarker->SetActive(true);
    if (filledMarker) filledMarker->SetActive(false);
    if (nameLabel) nameLabel->SetText(std::string());
  } else {
    if (stateImage) stateImage->SetSprite(emptySprite);
    SetButtonLook(emptyButtonSprite, emptyButtonStates, false);
    if (nameLabel) nameLabel->gameObject()->SetActive(false);
    if (hintLabel) hintLabel->gameObject()->SetActive(true);
  }
  // RemoveParticipant needs the old id, so it is copied before the seat is emptied.
  const int32_t id = userId;
  userId = kEmpty;
  userName.clear();
  if (setupPanel) setupPanel->RemoveParticipant(id);
}

void ParticipantSlot::OpenPicker() {
  const Ref<OnlineCampaignSetup> setup = setupPanel;
  if (!setup || !setup->friendPicker) return;
  setup->friendPicker->gameObject()->SetActive(true);
  const Ref<ParticipantSlot> self(this);
  setup->friendPicker->Open(
      [self](int32_t id) {
        if (self) self->ChooseFromPicker(id);
      },
      setup->participantIds);
  // The rows share one picker, so this is set at every opening; otherwise the search would lead
  // back to an earlier row.
  setup->friendPicker->SecondaryAction = [self] {
    if (self) self->OpenSearch();
  };
  // Without the profile view the form hides behind the picker. ChooseFromPicker, OpenSearch and
  // SearchAndReturn show it again.
  if (!usesProfileView) ShowSetup(false);
}

void ParticipantSlot::ChooseFromPicker(int32_t id) {
  // The picker hands over an id alone, so SetUser has to fetch the name.
  SetUser(id, std::nullopt);
  if (setupPanel && setupPanel->friendPicker) {
    setupPanel->friendPicker->gameObject()->SetActive(false);
  }
  ShowSetup(true);
}

void ParticipantSlot::OpenSearch() {
  const Ref<OnlineCampaignSetup> setup = setupPanel;
  if (!setup) return;
  if (setup->friendPicker) setup->friendPicker->gameObject()->SetActive(false);
  ShowSetup(true);
  if (setup->searchBox) setup->searchBox->SetActive(true);
  if (setup->searchButton) {
    const Ref<ParticipantSlot> self(this);
    // The search button is shared as well; with an earlier row's listener still on it, one click
    // would start several searches.
    setup->searchButton->onClick.RemoveAllListeners();
    setup->searchButton->onClick.AddListener([self] {
      if (self) self->SearchFromInput();
    });
  }
}

void ParticipantSlot::SearchFromInput() {
  if (setupPanel && setupPanel->searchInput) Search(setupPanel->searchInput->text());
}

// Closes the picker as soon as the search is sent. The user found is seated later, by the
// continuation in Search.
void ParticipantSlot::SearchAndReturn(const std::string& text) {
  Search(text);
  if (setupPanel && setupPanel->friendPicker) {
    setupPanel->friendPicker->gameObject()->SetActive(false);
  }
  ShowSetup(true);
}

void ParticipantSlot::Search(const std::string& text) {
  const Ref<ParticipantSlot> self(this);
  // A failed search's "not found" must not stand beside the user this one finds.
  if (setupPanel && setupPanel->messageText) setupPanel->messageText->SetText(std::string());
  // SearchUser: the reply names the user found; its own name is shown, not the typed text.
  OnlineService::Instance()
      ->GetUserQuery(text)
      .Then([self](const nlohmann::json& reply) {
        if (!self || !reply.is_object()) return;
        const auto id = reply.find(OnlineServiceProtocol::Json::kId);
        const auto name = reply.find(OnlineServiceProtocol::Json::kName);
        if (id == reply.end() || !id->is_number_integer()) return;
        const int64_t value = id->get<int64_t>();
        // The id is read as 64 bits and checked before the cast, since a direct narrowing would
        // turn 4294967297 into 1, another user's id.
        if (value < INT32_MIN || value > INT32_MAX) return;
        self->SetUser(static_cast<int32_t>(value),
                      name != reply.end() && name->is_string()
                          ? std::optional<std::string>(name->get<std::string>())
                          : std::nullopt);
        if (self->setupPanel && self->setupPanel->searchBox) {
          self->setupPanel->searchBox->SetActive(false);
        }
      })
      .Catch([self](const std::exception_ptr& error) {
        // An error that gets a popup is done with. Of the rest, "not found" shows its text beside
        // the search, and the catch-all ends the others here, so ThenOrReport does not see them.
        if (ErrorPopups::ShowForException(error)) return;
        try {
          std::rethrow_exception(error);
        } catch (const HttpRequestException& e) {
          if (e.ErrorKey() == kNotFoundError && self && self->setupPanel &&
              self->setupPanel->messageText) {
            self->setupPanel->messageText->SetText(Localization::Get(kNotFoundKey));
          }
        } catch (...) {
        }
      })
      .ThenOrReport();
}

// ---- Set-up ----

void OnlineCampaignSetup::Awake() {
  // A MakeRow set before Awake is kept.
  if (!MakeRow) MakeRow = &PlainSlot;
}

void OnlineCampaignSetup::OnEnable() {
  if (autoInitialise) Init();
}

// Builds the form anew, and with autoInitialise does so every time the object is enabled. Rows
// come first, then the player's seat, then the settings read from the widgets, and last the preset
// and the mode.
void OnlineCampaignSetup::Init() {
  if (rowsParent) {
    const auto t = rowsParent->transform();
    // Counting down keeps the remaining indexes right even if a destroyed child leaves the list at
    // once.
    for (int32_t i = t->childCount() - 1; i >= 0; --i)
      GameObject::Destroy(t->GetChild(i)->gameObject());
  }
  rows = {};
  // On a second run the player's id would still be listed, SetUser would take it for a duplicate,
  // and the first row would stay empty.
  participantIds.clear();
  const Ref<OnlineCampaignSetup> self(this);
  const Ref<GameObject> parent = rowsParent ? rowsParent : gameObject();
  for (std::size_t i = 0; i < kMaxParticipants; ++i) {
    rows[i] = MakeRow(parent);
    // SetUser returns at once on a slot without this link, so it is set before the first user is
    // seated.
    rows[i]->setupPanel = self;
  }
  const Ref<OnlineService> service = OnlineService::Instance();
  // All rows are empty here, so the player gets row 0 and the first place in participantIds.
  rows[0]->SetUser(service->UserId(), service->UserName());
  rows[0]->Lock();
  if (createImage) createImage->SetSprite(createSpriteOff);
  if (createButton) createButton->SetInteractable(false);
  // The settings and labels take the widgets' present values, so they agree before the player
  // moves anything.
  if (startMoneySlider) SetStartMoney(startMoneySlider->value());
  if (timeSlider) SetTimeLimitMinutes(timeSlider->value());
  if (kindDropdown) SetKind(kindDropdown->value());
  if (fillLevelDropdown) {
    std::vector<platform::engine::Dropdown::OptionData> options = fillLevelDropdown->options();
    // Makes room for the three texts written below. Options beyond the third keep their own text,
    // and FillLevelForIndex logs an error for them.
    options.resize(std::max<std::size_t>(options.size(), 3));
    for (std::size_t i = 0; i < 3; ++i) options[i].text = Localization::Get(kFillOptionKeys[i]);
    fillLevelDropdown->SetOptions(std::move(options));
    SetFillLevel(fillLevelDropdown->value());
  }
  if (fillSeatsToggle) SetFillSeats(fillSeatsToggle->isOn());
  if (autoInitialise && autoHidden) autoHidden->SetActive(false);
  // Returns at once if preset 0 is already current, so running Init again leaves the code as it
  // is.
  SelectPreset(0);
  ShowSeedMode();
  RefreshCreateButton();
}

bool OnlineCampaignSetup::HasParticipant(int32_t id) const {
  return std::find(participantIds.begin(), participantIds.end(), id) != participantIds.end();
}

// Appends without looking for duplicates; SetUser has checked for them and for the maximum.
void OnlineCampaignSetup::AddParticipant(int32_t id) {
  participantIds.push_back(id);
  RefreshRows();
  RefreshCreateButton();
}

void OnlineCampaignSetup::RemoveParticipant(int32_t id) {
  const auto it = std::find(participantIds.begin(), participantIds.end(), id);
  if (it != participantIds.end()) participantIds.erase(it);
  RefreshRows();
  RefreshCreateButton();
}

void OnlineCampaignSetup::RefreshRows() {
  // FillLevelForIndex gives no -1, so this means no level is set yet, as can happen while Init
  // seats the player. The label's key would otherwise be built from -1.
  if (standardSettings.fillLevel == -1) return;
  // Row 0 is the player's own locked seat and has nothing to fill.
  for (std::size_t i = 1; i < kMaxParticipants; ++i) {
    const Ref<ParticipantSlot>& row = rows[i];
    if (!row || !row->fillLabel) continue;
    row->fillLabel->gameObject()->SetActive(false);
    if (i < participantIds.size()) continue;
    const bool visible = standardSettings.fillEmptySeats && !seedMode;
    row->fillLabel->gameObject()->SetActive(visible);
    row->fillLabel->SetText(Localization::Get(std::string(kFillLabelPrefix) +
                                              std::to_string(standardSettings.fillLevel)));
    for (const Ref<GameObject>& extra : row->extraObjects) {
      if (extra) extra->SetActive(visible);
    }
  }
}

std::vector<OnlineCampaignSetup::Missing> OnlineCampaignSetup::WhatIsMissing() const {
  std::vector<Missing> missing;
  // The player is in the list too, so one id still means that no friend has been chosen.
  if (participantIds.size() <= 1) missing.push_back(Missing::kFriend);
  // Tests the length alone; whether the characters are digits is checked by SeedSettings when the
  // campaign is created.
  if (seedMode && !IsCodeComplete()) missing.push_back(Missing::kCode);
  return missing;
}

bool OnlineCampaignSetup::CanCreate() const { return WhatIsMissing().empty(); }

void OnlineCampaignSetup::RefreshCreateButton() {
  const std::vector<Missing> missing = WhatIsMissing();
  const bool can = missing.empty();
  if (createImage) createImage->SetSprite(can ? createSpriteOn : createSpriteOff);
  if (createButton) createButton->SetInteractable(can);
  if (!missingText) return;
  // A greyed-out button alone does not tell the player what is left to do.
  std::string lines;
  for (const Missing m : missing) {
    if (!lines.empty()) lines += '\n';
    lines += m == Missing::kFriend ? Localization::Get(kMissingFriendKey)
                                   : Localization::GetWithParams(
                                         kMissingCodeKey, {"count", std::to_string(kCodeLength)});
  }
  missingText->SetText(lines);
  missingText->gameObject()->SetActive(!can);
}

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
// The clamp keeps the cast within int32_t.
int32_t OnlineCampaignSetup::RoundHalfEven(float x) {
  const float r = std::nearbyint(std::clamp(x, -2.0e9f, 2.0e9f));
  return static_cast<int32_t>(r);
}

void OnlineCampaignSetup::SetStartMoney(float x) {
  standardSettings.startMoney = RoundHalfEven(x);
  if (startMoneyLabel) startMoneyLabel->SetText(PlatformHelpers::FormatMoney(false, x));
}

void OnlineCampaignSetup::SetTimeLimitMinutes(float x) {
  // The clamp leaves room for the multiplication: 3.0e7 minutes are 1.8e9 seconds, still below the
  // int32_t limit of about 2.147e9. A slider at 1.5 gives 2 minutes, stored as 120.
  const int32_t n = RoundHalfEven(std::clamp(x, -3.0e7f, 3.0e7f));
  standardSettings.timeLimit = n * 60;
  if (!timeLabel) return;
  timeLabel->SetText(standardSettings.timeLimit != 0
                         ? std::to_string(n) + std::string(kTimeSeparator) +
                               Localization::Get(kMinutesKey)
                         : Localization::Get(kNoLimitKey));
}

// Takes seconds as they are. It writes the same field and label as SetTimeLimitMinutes, so the
// later call of the two counts.
void OnlineCampaignSetup::SetTimeLimit(float x) {
  standardSettings.timeLimit = RoundHalfEven(x);
  if (!timeLabel) return;
  timeLabel->SetText(standardSettings.timeLimit != 0
                         ? std::to_string(standardSettings.timeLimit) +
                               std::string(kTimeSeparator) + Localization::Get(kSecondsKey)
                         : Localization::Get(kNoLimitKey));
}

// An index outside the three kinds is logged and gives an empty key, which SetKind stores like any
// other.
std::string OnlineCampaignSetup::KindKey(int32_t index) {
  if (index >= 0 && index < 3) return std::string(kKindKeys[index]);
  OnlineCampaignSetupLog()->error("no campaign kind of index {}", index);
  return std::string();
}

// Indexes 0, 1 and 2 give 10, 20 and 30; anything else is logged and gives 10.
int32_t OnlineCampaignSetup::FillLevelForIndex(int32_t index) {
  if (index >= 0 && index < 3) return index * 10 + 10;
  OnlineCampaignSetupLog()->error("no fill level of index {}", index);
  return 10;
}

void OnlineCampaignSetup::SetKind(int32_t index) {
  standardSettings.kindKey = KindKey(index);
  if (kindLabel)
    kindLabel->SetText(Localization::Get(std::string(kKindLabelPrefix) + standardSettings.kindKey));
}

void OnlineCampaignSetup::SetFillLevel(int32_t index) {
  standardSettings.fillLevel = FillLevelForIndex(index);
  if (fillLevelLabel) {
    fillLevelLabel->SetText(Localization::GetWithParams(
        kFillLevelFormat, {"level", std::to_string(standardSettings.fillLevel)}));
  }
  // The text of the empty seats is looked up by the level, so the rows have to follow.
  RefreshRows();
}

void OnlineCampaignSetup::SetFillSeats(bool on) {
  standardSettings.fillEmptySeats = on;
  RefreshRows();
}

// The mode decides both whether empty seats show their fill label and whether the code counts for
// creation, hence the two refreshes.
void OnlineCampaignSetup::ShowSeedMode() {
  if (seedModeObjects) seedModeObjects->SetActive(true);
  if (standardModeObjects) standardModeObjects->SetActive(false);
  seedMode = true;
  RefreshRows();
  RefreshCreateButton();
}

void OnlineCampaignSetup::ShowStandardMode() {
  if (seedModeObjects) seedModeObjects->SetActive(false);
  if (standardModeObjects) standardModeObjects->SetActive(true);
  seedMode = false;
  RefreshRows();
  RefreshCreateButton();
}

// ---- Seed codes ----

const ArtifactMapping* OnlineCampaignSetup::Preset() const {
  // A negative index, or one beyond the list, gives null, which the callers take as no preset
  // chosen.
  if (currentPreset < 0 || static_cast<std::size_t>(currentPreset) >= presets.size())
    return nullptr;
  return &presets[static_cast<std::size_t>(currentPreset)];
}

// The text field is the one place the code is kept. Without a field the code is empty and so not
// complete.
std::string OnlineCampaignSetup::Code() const {
  return codeField ? codeField->text() : std::string();
}

// Looks at the length alone: "12345abcde" is complete here, though IsValidCode refuses it.
bool OnlineCampaignSetup::IsCodeComplete() const {
  return Code().size() == static_cast<std::size_t>(kCodeLength);
}

// Positions count from the left, starting at 0. A position outside the code or a character that is
// no digit gives -1, so callers can leave their value alone.
int32_t OnlineCampaignSetup::DigitAt(std::string_view code, int32_t position) {
  if (position < 0 || static_cast<std::size_t>(position) >= code.size()) return -1;
  const char c = code[static_cast<std::size_t>(position)];
  return c >= '0' && c <= '9' ? c - '0' : -1;
}

// SeedSettings relies on this before from_chars, which stops at the first non-digit and would read
// "12ab" as 12.
bool OnlineCampaignSetup::IsValidCode(std::string_view code) {
  return code.size() == static_cast<std::size_t>(kCodeLength) &&
         std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string OnlineCampaignSetup::GenerateCode(bool keepPreset) {
  constexpr int32_t n = kCodeLength;
  const int32_t presetCount = static_cast<int32_t>(presets.size());
  std::string code;
  for (int32_t p = 0; p < n; ++p) {
    // With ten digits, positions 0 to 5 are drawn from 0 to 9, positions 6 to 8 from 0 to 4, and
    // position 9 is for the preset.
    const int32_t m = p == n - 1 ? presetCount : (p < n - 4 ? 10 : 5);
    int32_t value = std::uniform_int_distribution<int32_t>(0, m - 1)(random_);
    if (p == n - 1) {
      const ArtifactMapping* preset = Preset();
      value =
          keepPreset && preset ? std::clamp(preset->keyId, 0, 9) : std::min(value, presetCount - 1);
    }
    code += static_cast<char>('0' + value);
  }
  return code;
}

void OnlineCampaignSetup::NewCode(bool keepPreset) {
  if (!codeField) return;
  // Set without notifying, so the field's change event does not fire before the preset and the
  // sliders match the new code.
  codeField->SetTextWithoutNotify(GenerateCode(keepPreset));
  // The last digit is read as an index into presets: a code ending in 2 makes presets[2] current.
  // Without such a preset the current one and the sliders stay.
  const int32_t d = DigitAt(codeField->text(), kCodeLength - 1);
  if (d < 0 || static_cast<std::size_t>(d) >= presets.size()) return;
  if (static_cast<std::size_t>(d) < presetToggles.size() &&
      presetToggles[static_cast<std::size_t>(d)]) {
    presetToggles[static_cast<std::size_t>(d)]->SetOn(true);
  }
  currentPreset = d;
  ApplyCodeToSliders();
}

// The preset becomes current first because NewCode and the calls after it read it through Preset.
// An incomplete code is replaced whole; a complete one keeps its first six digits, passes the next
// three through the sliders and gets the new preset's last digit.
void OnlineCampaignSetup::SelectPreset(int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= presets.size() || index == currentPreset)
    return;
  currentPreset = index;
  if (!IsCodeComplete()) NewCode(true);
  ApplyCodeToSliders();
  WriteSlidersToCode();
}

void OnlineCampaignSetup::ApplyCodeToSliders() {
  const ArtifactMapping* preset = Preset();
  // A fixed preset takes nothing from the code; RefreshSliders puts its sliders at their maximum.
  if (!preset || preset->fixed) {
    RefreshSliders();
    return;
  }
  const std::string code = Code();
  // Slider 0 reads position 8 of ten, slider 1 position 7, and slider 2, or 3 for an alternate
  // preset, position 6. An unreadable digit leaves its slider alone, and setting without notice
  // keeps the change from being written back to the code.
  const auto set = [this, &code](int slider, int32_t position) {
    const int32_t digit = DigitAt(code, position);
    if (sliders[slider] && digit >= 0)
      sliders[slider]->SetValueWithoutNotify(static_cast<float>(digit));
  };
  set(0, kCodeLength - 2);
  set(1, kCodeLength - 3);
  set(preset->alternate ? 3 : 2, kCodeLength - 4);
  RefreshSliders();
}

// The reverse of ApplyCodeToSliders. With code 0123450000, codeDigit 2 and sliders 0, 1 and 2 at
// 3, 1 and 4, the code becomes 0123454132.
void OnlineCampaignSetup::WriteSlidersToCode() {
  // Comes before the sliders are read, since it moves those of a fixed preset to their maximum.
  RefreshSliders();
  const ArtifactMapping* preset = Preset();
  // A partly typed code is left alone, and the fixed positions written below exist only in a
  // complete one.
  if (!IsCodeComplete() || !preset || !codeField) return;
  std::string code = Code();
  // Each slider has one character in the code, so the value is held to 0 to 9 and cut to a whole
  // number: 12 gives 9 and 3.7 gives 3.
  const auto digit = [](float v) {
    const std::string text = std::to_string(static_cast<int32_t>(std::clamp(v, 0.0f, 9.0f)));
    return text.front();
  };
  code[kCodeLength - 1] = static_cast<char>('0' + std::clamp(preset->codeDigit, 0, 9));
  if (sliders[0]) code[kCodeLength - 2] = digit(sliders[0]->value());
  if (sliders[1]) code[kCodeLength - 3] = digit(sliders[1]->value());
  if (const auto& s = sliders[preset->alternate ? 3 : 2]) code[kCodeLength - 4] = digit(s->value());
  codeField->SetText(code);
}

void OnlineCampaignSetup::RefreshSliders() {
  const ArtifactMapping* preset = Preset();
  for (int k = 0; k < 4; ++k) {
    if (sliderLabels[k] && sliders[k]) {
      sliderLabels[k]->SetText(Localization::GetWithParams(
          kSliderFormat, {"value", std::to_string(static_cast<int32_t>(sliders[k]->value()))}));
    }
  }
  if (fixedPresetNote) fixedPresetNote->SetActive(preset && preset->fixed);
  if (!preset) return;
  for (int k = 0; k < 4; ++k) {
    // A slider whose range has a maximum of 0 is hidden for this preset.
    if (sliders[k]) sliders[k]->gameObject()->SetActive(preset->ranges[k].maximum != 0);
  }
  if (preset->fixed) {
    for (const auto& slider : sliders) {
      if (slider) slider->SetValueWithoutNotify(slider->maxValue());
    }
  }
}

void OnlineCampaignSetup::OnSliderChanged() { WriteSlidersToCode(); }

void OnlineCampaignSetup::OnCodeEdited() {
  if (IsCodeComplete()) {
    // The first six typed digits stay; the last four are rewritten from the sliders and the
    // current preset.
    WriteSlidersToCode();
    if (incompleteMarker) incompleteMarker->SetActive(false);
  } else if (incompleteMarker) {
    incompleteMarker->SetActive(true);
  }
  // In seed mode the length of the code decides whether the campaign can be created, so an edit
  // can switch the button either way.
  RefreshCreateButton();
}

// ---- Creation ----

std::optional<OnlineSeedCampaignSettings> OnlineCampaignSetup::SeedSettings() {
  const std::string code = Code();
  const ArtifactMapping* preset = Preset();
  if (!IsValidCode(code) || !preset) return std::nullopt;
  OnlineSeedCampaignSettings record;
  record.participantIds = participantIds;
  // Ten digits always fit in 64 bits.
  std::from_chars(code.data(), code.data() + code.size(), record.seed);
  record.presetKey = preset->artifactText;
  // Maps the slider's share of its maximum onto the preset's range: for 10 to 50, a slider at 3 of
  // 4 gives 10 + 40 * 0.75 = 40. A missing slider, or one with a maximum of 0, gives the minimum.
  const auto parameter = [this, preset](int k) {
    const Ref<platform::engine::Slider>& slider = sliders[k];
    if (!slider) return preset->ranges[k].minimum;
    slider->SetValueWithoutNotify(std::min(slider->value(), slider->maxValue()));
    const float fraction = slider->maxValue() != 0.0f
                               ? std::clamp(slider->value() / slider->maxValue(), 0.0f, 1.0f)
                               : 0.0f;
    const float lo = static_cast<float>(preset->ranges[k].minimum);
    const float hi = static_cast<float>(preset->ranges[k].maximum);
    return static_cast<int32_t>(std::clamp(lo + (hi - lo) * fraction, -2.0e9f, 2.0e9f));
  };
  record.a = parameter(0);
  // Sliders 1 and 2 cross over here: slider 2 goes to b and slider 1 to c.
  record.b = parameter(2);
  record.c = parameter(1);
  record.d = parameter(3);
  return record;
}

void OnlineCampaignSetup::Create() {
  if (!CanCreate()) return;
  const Ref<OnlineService> service = OnlineService::Instance();
  // A placeholder; both branches assign a real promise or return before it is used.
  Promise<HttpResponse> sent = nullptr;
  if (!seedMode) {
    // The standard settings do not follow the list as seats change, so it is copied just before
    // sending.
    standardSettings.participantIds = participantIds;
    if (busyOverlay) busyOverlay->SetActive(true);
    // CreateCampaign.
    sent = service->PostToPathW(standardSettings.ToJson());
  } else {
    const std::optional<OnlineSeedCampaignSettings> record = SeedSettings();
    // Leaves before the overlay goes up, so a complete code with a letter in it does not block the
    // form.
    if (!record) return;
    if (busyOverlay) busyOverlay->SetActive(true);
    // CreateSeedCampaign.
    sent = service->PostToPathW2(record->ToJson());
  }
  const Ref<OnlineCampaignSetup> self(this);
  sent.Then(
          [self](const HttpResponse&) {
            if (self) self->OnCreated();
          },
          [self](const std::exception_ptr& error) {
            // The overlay comes down first, whatever the error. An error without a popup is then
            // thrown again, so that ThenOrReport reports it.
            if (self) self->OnCreateFailed();
            if (!ErrorPopups::ShowForException(error)) std::rethrow_exception(error);
          })
      .ThenOrReport();
}

void OnlineCampaignSetup::OnCreated() {
  if (!accountPanel) return;
  // The entries are reset before the section is shown, so the player does not first see the old
  // list.
  accountPanel->ResetEntries();
  if (accountPanel->MainSection) accountPanel->MainSection->gameObject()->SetActive(true);
}

// Gives the form back with the seats and settings as they were, so the player can try again.
void OnlineCampaignSetup::OnCreateFailed() {
  if (busyOverlay) busyOverlay->SetActive(false);
}

}  // namespace frontend
