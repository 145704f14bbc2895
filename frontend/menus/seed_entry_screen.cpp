/*
 * Builds the seed entry screen's object tree under a given parent and wires it to one SeedEntry,
 * which holds the behaviour; nothing here reads or checks a code. A table row per level yields a
 * key button with its markers, sliders and lock, and the keys reach SeedEntry in table order. The
 * digit buttons, Play, Random and the code field are handed over by reference and get no listener
 * here, while keys, sliders, Share, Info and Back get theirs on the spot. The tree stays inactive
 * until the caller shows it, so the wiring is finished before SeedEntry starts.
 */
#include "frontend/menus/seed_entry_screen.h"

#include <string>

#include "frontend/core/localization.h"
#include "frontend/core/save_profile.h"
#include "frontend/menus/lockable_level_button.h"
#include "frontend/menus/seed_entry.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/keyed_text.h"
#include "frontend/ui/widgets/ui_theme.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/ui/event_trigger.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/slider.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::Vector2;
namespace parts = popup_parts;

namespace {

constexpr Vector2 kSeedButtonSize{220, 80};
constexpr Vector2 kSeedKeySize{300, 80};
constexpr platform::engine::Color kSeedScreenColour = UiTheme::kScreen;
constexpr platform::engine::Color kSeedMarkerColour{1.0f, 0.78f, 0.25f, 1.0f};
// Partly transparent, so the key's label still reads through the shade; the hint's colour below is
// opaque and covers the label.
constexpr platform::engine::Color kLockColour{0.05f, 0.06f, 0.07f, 0.6f};
constexpr platform::engine::Color kLockedHintColour{0.2f, 0.22f, 0.26f, 1.0f};

// How far the lock's shade reaches below its key: the line that says "Locked" lies on it, where
// the sliders of a key that cannot be chosen never show.
constexpr float kLockLineHeight = 50.0f;

// The key's lock: a shade over the key and the line under it that says "Locked", and the hint a
// press shows over the key; the key's own button, the lock's companion, is off while locked.
void AddLock(const Ref<GameObject>& keyObject, const parts::LabelledButton& keyButton,
             bool alwaysUnlocked) {
  const Ref<LockableLevelButton> lock = keyObject->AddComponent<LockableLevelButton>();
  lock->companion = keyButton.button;
  lock->alwaysUnlocked = alwaysUnlocked;
  // The condition is set on the open keys too; for a new player, whose FlagA is false,
  // alwaysUnlocked is what opens those.
  lock->unlockCondition = [](const SaveProfile& profile) { return profile.FlagA; };
  lock->pointerEvents = keyObject->AddComponent<platform::engine::EventTrigger>();
  lock->lockOverlay = parts::Child(keyObject, "Lock");
  parts::StretchOver(lock->lockOverlay);
  const Ref<platform::engine::RectTransform> shadeRect =
      lock->lockOverlay->transform().As<platform::engine::RectTransform>();
  // Only the lower edge moves: the shade becomes 80 + 50 = 130 high and its middle sinks 25 below
  // the key's. The text, 40 below that middle and 40 high, then spans 45 to 85 below the key's
  // middle, between the key's edge at 40 and the shade's at 90.
  shadeRect->SetOffsetMin({0.0f, -kLockLineHeight});
  const Ref<platform::engine::Image> shade =
      lock->lockOverlay->AddComponent<platform::engine::Image>();
  shade->SetColor(kLockColour);
  // The shade must not catch the pointer: the event trigger that shows the hint sits on the key's
  // object beneath it. The hint's face is set the same way.
  shade->raycastTarget = false;
  // Centred on the line below the key: half the key's height down from the shade's middle.
  const Ref<platform::engine::Text> locked = parts::CentredText(
      lock->lockOverlay, "Text", {0.0f, -kSeedKeySize.y / 2.0f}, {kSeedKeySize.x, 40.0f}, 26);
  KeyedText::Attach(locked, seed_entry_screen::kLockedKey);
  lock->lockedHint = parts::Child(keyObject, "LockedHint");
  parts::StretchOver(lock->lockedHint);
  const Ref<platform::engine::Image> hintFace =
      lock->lockedHint->AddComponent<platform::engine::Image>();
  hintFace->SetColor(kLockedHintColour);
  hintFace->raycastTarget = false;
  KeyedText::Attach(parts::CentredText(lock->lockedHint, "Text", {0, 0}, {290, 76}, 22),
                    seed_entry_screen::kLockedHintKey);
  lock->lockedHint->SetActive(false);
}

// The keys: one per sample level (data/levels), its id the code's last digit. The ranges span
// the level's own set-up (data/levels/<name>.setup.json) from about two thirds to four thirds,
// so that every code digit makes a playable level: first store, rock clusters, second store, lava
// wells. The level flag gives the level its buried item.
// The large level waits until the player has finished the first campaign; the others are open
// from the start.
struct SeedKeyRow {
  // One name serves as the key's object name, the slider group's suffix, the localization suffix,
  // the mapping's artifactText and the level configuration's name, so renaming a row touches all
  // of these.
  const char* name;
  int32_t startMoney;
  ArtifactMapping::Range ranges[4];
  uint8_t levelFlag;
  bool alwaysUnlocked;
};
// A row's position is its key id, so reordering rows changes which level an existing code means. A
// digit moves linearly through its range: for "standard", a first-store digit of 3 gives 12000 +
// 8000 x 3/9, about 14666. Rock clusters follow the second slider; the second store and the lava
// wells share the third, which is why four ranges need three sliders.
constexpr SeedKeyRow kSeedKeys[] = {
    {"small", 1500, {{4000, 8000}, {0, 4}, {1600, 3200}, {0, 2}}, 0, true},
    {"standard", 3000, {{12000, 20000}, {3, 7}, {4000, 6000}, {1, 3}}, 1, true},
    {"large", 5000, {{24000, 40000}, {7, 11}, {7000, 11000}, {3, 5}}, 1, false},
};

Ref<platform::engine::Slider> SeedSlider(const Ref<GameObject>& parent, int index) {
  const Ref<GameObject> object = parts::Child(parent, std::to_string(index));
  parts::PlaceCentred(object, {0, -60.0f * static_cast<float>(index)}, {260, 30});
  object->AddComponent<platform::engine::Image>()->SetColor(parts::kFieldColour);
  const Ref<platform::engine::Slider> slider = object->AddComponent<platform::engine::Slider>();
  const Ref<GameObject> handle = parts::Child(object, "Handle");
  parts::PlaceCentred(handle, {0, 0}, {30, 40});
  slider->targetGraphic = handle->AddComponent<platform::engine::Image>();
  slider->handleRect = handle->GetComponent<platform::engine::RectTransform>();
  // A slider stands for one decimal digit of the code, hence whole steps from 0 to 9.
  slider->SetMinValue(0);
  slider->SetMaxValue(9);
  slider->SetWholeNumbers(true);
  return slider;
}

}  // namespace

Ref<GameObject> BuildSeedEntryScreen(const Ref<GameObject>& parent) {
  const Ref<GameObject> screen = parts::Child(parent, "Seed");
  // Switched off before any component is added, so that SeedEntry does not start with its keys and
  // fields still unset.
  screen->SetActive(false);
  screen->AddComponent<platform::engine::Image>()->SetColor(kSeedScreenColour);
  const Ref<SeedEntry> entry = screen->AddComponent<SeedEntry>();
  // In this mode the code lives in codeField, so codeText is left unset.
  entry->useInputField = true;
  KeyedText::Attach(parts::CentredText(screen, "Title", {0, 440}, {900, 70}, 44),
                    seed_entry_screen::kTitleKey);

  const Ref<GameObject> codeBox = parts::Child(screen, "Code");
  parts::PlaceCentred(codeBox, {0, 340}, {600, 80});
  const Ref<platform::engine::Image> frame = codeBox->AddComponent<platform::engine::Image>();
  frame->SetColor(parts::kFieldColour);
  entry->codeField = codeBox->AddComponent<platform::engine::InputField>();
  entry->codeField->targetGraphic = frame;
  const Ref<GameObject> codeTextObject = parts::Child(codeBox, "Text");
  parts::StretchOver(codeTextObject);
  const Ref<platform::engine::Text> codeText =
      codeTextObject->AddComponent<platform::engine::Text>();
  codeText->SetFontSize(40);
  // Presses on the digits go to the frame behind, which is the field's target graphic.
  codeText->raycastTarget = false;
  entry->codeField->textComponent = codeText;

  const Ref<platform::engine::Text> incomplete =
      parts::CentredText(screen, "Incomplete", {0, 270}, {900, 50}, 28);
  KeyedText::Attach(incomplete, seed_entry_screen::kIncompleteKey);
  entry->incompleteMarker = incomplete->gameObject();
  entry->completeMarker = parts::Child(screen, "Complete");
  const Ref<platform::engine::Text> fixedNote =
      parts::CentredText(screen, "Fixed", {0, -260}, {900, 50}, 28);
  KeyedText::Attach(fixedNote, seed_entry_screen::kFixedKey);
  entry->fixedParametersNote = fixedNote->gameObject();

  const Ref<GameObject> digits = parts::Child(screen, "Digits");
  for (int i = 0; i < 10; ++i) {
    // The order matters to SeedEntry, which takes a button's digit from its place in the list:
    // index 0 is 1, index 8 is 9 and index 9 is 0. The row is centred, from x = -495 to 495.
    const int digit = (i + 1) % 10;
    auto button = parts::MakeButton(digits, std::to_string(digit),
                                    {-495.0f + 110.0f * static_cast<float>(i), 200}, {100, 80});
    button.label->SetText(std::to_string(digit));
    entry->digitButtons.push_back(button.button);
  }

  const Ref<GameObject> keys = parts::Child(screen, "Keys");
  // The listeners below hold this reference and test it before use, in case the entry is gone when
  // one fires.
  const Ref<SeedEntry> self = entry;
  int32_t id = 0;
  for (const SeedKeyRow& row : kSeedKeys) {
    const float x = -400.0f + 400.0f * static_cast<float>(id);
    auto keyButton = parts::MakeButton(keys, row.name, {x, 100}, kSeedKeySize);
    KeyedText::Attach(keyButton.label, std::string(SeedEntry::kArtifactNamePrefix) + row.name);
    const Ref<GameObject> keyObject = keyButton.button->gameObject();
    const Ref<ArtifactKeyButton> key = keyObject->AddComponent<ArtifactKeyButton>();
    key->button = keyButton.button;
    // A copy of the button's tints, taken before selection can change them.
    key->storedColours = keyButton.button->colors;
    key->mapping.artifactText = row.name;
    // The id equals the key's position in entry->keys. A typed last digit is taken modulo the key
    // count, so with three keys a 7 leads to id 1.
    key->mapping.keyId = id;
    key->mapping.startMoney = row.startMoney;
    for (int r = 0; r < 4; ++r) key->mapping.ranges[r] = row.ranges[r];
    key->mapping.levelFlag = row.levelFlag;
    key->levelConfigName = row.name;
    for (std::size_t m = 0; m < key->markers.size(); ++m) {
      const Ref<GameObject> marker = parts::Child(keyObject, "Marker" + std::to_string(m));
      // The three bars stack under the key, whose lower edge is at -40: they sit at -50, -58 and
      // -66, 6 high with a gap of 2.
      parts::PlaceCentred(marker, {0, -50.0f - 8.0f * static_cast<float>(m)}, {300, 6});
      marker->AddComponent<platform::engine::Image>()->SetColor(kSeedMarkerColour);
      marker->SetActive(false);
      key->markers[m] = marker;
    }
    const Ref<GameObject> sliders = parts::Child(screen, std::string("Sliders_") + row.name);
    parts::PlaceCentred(sliders, {x, -60}, {300, 200});
    for (int s = 0; s < 3; ++s) {
      const Ref<platform::engine::Slider> slider = SeedSlider(sliders, s);
      // Hidden until SeedEntry shows the selected key's rows. Slider and row are the same object
      // here, so hiding the row hides the slider.
      slider->gameObject()->SetActive(false);
      key->sliders.push_back(slider);
      key->sliderRows.push_back(slider->gameObject());
      // The new value is ignored; SeedEntry gets the slider itself, from which it can tell which
      // digit to rewrite.
      slider->onValueChanged.AddListener([self, slider](float) {
        if (self) self->OnSliderChanged(slider);
      });
    }
    // Selecting a key also rewrites the code's last digit to that key's id.
    keyButton.button->onClick.AddListener([self, key] {
      if (self) self->SelectKey(key);
    });
    AddLock(keyObject, keyButton, row.alwaysUnlocked);
    entry->keys.push_back(key);
    ++id;
  }

  // Play and Random get their click handlers from SeedEntry through these two references; Share
  // and Info have no field there and are wired here.
  auto play = parts::MakeButton(screen, "SeedPlay", {-360, -360}, kSeedButtonSize);
  entry->playButton = play.button;
  auto random = parts::MakeButton(screen, "SeedRandom", {-120, -360}, kSeedButtonSize);
  entry->secondButton = random.button;
  auto share = parts::MakeButton(screen, "SeedShare", {120, -360}, kSeedButtonSize);
  share.button->onClick.AddListener([self] {
    if (self) self->OnShareClicked();
  });
  auto info = parts::MakeButton(screen, "SeedInfo", {360, -360}, kSeedButtonSize);
  info.button->onClick.AddListener([] { SeedEntry::ShowInfo(); });
  // Labels are matched by object name, so a name in kLabels must equal the one given to MakeButton
  // above; one that matches nothing is passed over silently.
  for (const auto& [name, key] : seed_entry_screen::kLabels) {
    for (const auto& labelled : {play, random, share, info}) {
      if (labelled.button->gameObject()->name() == name) KeyedText::Attach(labelled.label, key);
    }
  }
  auto back = parts::MakeButton(screen, "Back", {0, -460}, kSeedButtonSize);
  // Back hides the screen and destroys nothing, so the same objects serve the next visit.
  back.button->onClick.AddListener([screen] { screen->SetActive(false); });
  return screen;
}

}  // namespace frontend
