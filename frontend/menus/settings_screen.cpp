#include "frontend/menus/settings_screen.h"

#include <iterator>
#include <string>

#include "frontend/app/language_manager.h"
#include "frontend/core/audio_volume_settings.h"
#include "frontend/menus/graphics_settings_panel.h"
#include "frontend/menus/settings_panel.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/accessibility_panel.h"
#include "frontend/ui/widgets/back_key_panel.h"
#include "frontend/ui/widgets/keyed_text.h"
#include "frontend/ui/widgets/radio_group.h"
#include "frontend/ui/widgets/ui_theme.h"
#include "frontend/ui/widgets/volume_slider.h"
#include "frontend/ui/widgets/widget_prefabs.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/ui/dropdown.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/toggle.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Ref;
using platform::engine::Text;
using platform::engine::Toggle;
using platform::engine::ToggleGroup;
using platform::engine::Vector2;
namespace parts = popup_parts;

namespace {

constexpr Color kSettingsScreenColour = UiTheme::kScreen;
constexpr Color kCheckColour = UiTheme::kAccent;
// The frame-rate labels: dimmed while their toggle is off.
constexpr Color kLabelOff = UiTheme::kTextMuted;
constexpr Color kLabelOn = UiTheme::kText;
constexpr float kRowStep = 84.0f;
constexpr Vector2 kBoxSize{56.0f, 56.0f};
constexpr Vector2 kSliderSize{200.0f, 20.0f};
constexpr Vector2 kHandleSize{24.0f, 48.0f};
static_assert(std::size(settings_screen::kVolumeNames) == AudioVolumeSettings::kChannelCount);

std::string_view SettingsKeyOf(std::string_view name) {
  for (const auto& [object, key] : settings_screen::kLabels) {
    if (object == name) return key;
  }
  return {};
}

// The check mark in a toggle's box: shown while the toggle is on.
void AddCheckMark(const Ref<Toggle>& toggle, const Ref<GameObject>& box) {
  const Ref<GameObject> check = parts::Child(box, "Check");
  parts::PlaceCentred(check, {0, 0}, {32.0f, 32.0f});
  const Ref<Image> mark = check->AddComponent<Image>();
  mark->SetColor(kCheckColour);
  mark->raycastTarget = false;
  toggle->graphic = mark;
}

// A box that shows a check mark while on, at `position` from the column's middle.
Ref<Toggle> MakeBox(const Ref<GameObject>& column, std::string name, Vector2 position) {
  const Ref<GameObject> box = parts::Child(column, std::move(name));
  parts::PlaceCentred(box, position, kBoxSize);
  const Ref<Image> back = box->AddComponent<Image>();
  back->SetColor(parts::kFieldColour);
  const Ref<Toggle> toggle = box->AddComponent<Toggle>();
  toggle->targetGraphic = back;
  AddCheckMark(toggle, box);
  return toggle;
}

// A line that is itself the toggle (a click anywhere on it answers), with its box at `boxAt`
// from the line's middle; the caller adds the label.
Ref<Toggle> MakeClickableLine(const Ref<GameObject>& line, Vector2 boxAt) {
  line->AddComponent<Image>()->SetColor(UiTheme::kClear);  // the click area
  const Ref<GameObject> box = parts::Child(line, "Box");
  parts::PlaceCentred(box, boxAt, kBoxSize);
  const Ref<Image> back = box->AddComponent<Image>();
  back->SetColor(parts::kFieldColour);
  back->raycastTarget = false;
  const Ref<Toggle> toggle = line->AddComponent<Toggle>();
  toggle->targetGraphic = back;
  AddCheckMark(toggle, box);
  return toggle;
}

float RowY(int row) { return 300.0f - kRowStep * static_cast<float>(row); }

// A row's label, left-aligned after its box.
void RowLabel(const Ref<GameObject>& line, const std::string& name) {
  const Ref<Text> label =
      parts::CentredText(line, name + "Label", {40.0f, 0.0f}, {560.0f, 70.0f}, 34);
  label->SetAlignment(platform::engine::TextAnchor::MiddleLeft);
  KeyedText::Attach(label, SettingsKeyOf(name));
}

// A row: the box on the left, its label after it, both in one row object that shows or hides
// them together (the toggle's parent).
Ref<Toggle> MakeRow(const Ref<GameObject>& column, const char* name, int row) {
  const float y = RowY(row);
  const Ref<GameObject> line = parts::Child(column, std::string(name) + "Row");
  parts::PlaceCentred(line, {0.0f, y}, {760.0f, 70.0f});
  const Ref<Toggle> toggle = MakeBox(line, name, {-300.0f, 0.0f});
  RowLabel(line, name);
  return toggle;
}

// A row that is itself the toggle (the whole row answers a click), for a panel that shows or
// hides the toggle's own object: the box and the label go with it.
Ref<Toggle> MakeToggleRow(const Ref<GameObject>& column, const std::string& name, int row) {
  const Ref<GameObject> line = parts::Child(column, name);
  parts::PlaceCentred(line, {0.0f, RowY(row)}, {760.0f, 70.0f});
  const Ref<Toggle> toggle = MakeClickableLine(line, {-300.0f, 0.0f});
  RowLabel(line, name);
  return toggle;
}

// The 30 / 60 pair of a row: two boxes in one group with their numbers beside them.
struct RatePair {
  Ref<Toggle> thirty;
  Ref<Toggle> sixty;
  Ref<Text> thirtyLabel;
  Ref<Text> sixtyLabel;
};
RatePair MakeRatePair(const Ref<GameObject>& column, int row) {
  const float y = RowY(row);
  const Ref<Text> caption =
      parts::CentredText(column, "FrameRateLabel", {-150.0f, y}, {360.0f, 70.0f}, 34);
  caption->SetAlignment(platform::engine::TextAnchor::MiddleLeft);
  KeyedText::Attach(caption, SettingsKeyOf("FrameRate"));
  const Ref<ToggleGroup> group = column->AddComponent<ToggleGroup>();
  RatePair pair;
  pair.thirty = MakeBox(column, "FrameRate30", {90.0f, y});
  pair.sixty = MakeBox(column, "FrameRate60", {250.0f, y});
  pair.thirty->SetGroup(group);
  pair.sixty->SetGroup(group);
  pair.thirtyLabel = parts::CentredText(column, "FrameRate30Text", {160.0f, y}, {80, 70}, 34);
  pair.sixtyLabel = parts::CentredText(column, "FrameRate60Text", {320.0f, y}, {80, 70}, 34);
  pair.thirtyLabel->SetText("30");
  pair.sixtyLabel->SetText("60");
  return pair;
}

Ref<GameObject> Column(const Ref<GameObject>& screen, const char* name, float x) {
  const Ref<GameObject> column = parts::Child(screen, name);
  // From under the title to above Back, with a gap over the button.
  parts::PlaceCentred(column, {x, -5.0f}, {820.0f, 830.0f});
  parts::Panel(column);
  return column;
}

void BuildOptions(const Ref<GameObject>& screen) {
  const Ref<GameObject> column = Column(screen, "Options", -440.0f);
  column->SetActive(false);  // wakes wired
  const Ref<SettingsPanel> panel = column->AddComponent<SettingsPanel>();
  // The frame rate and the smooth edges are the display column's, and the alternative font the
  // accessibility rows': each option is shown once, so two boxes of one option can never
  // disagree. Option 6 is not shown: nothing in the game reads it yet.
  const char* const names[] = {"Tutorial", "Tips", nullptr, "Hints", "AutoContinue"};
  int row = 0;
  for (int i = 0; i < static_cast<int>(std::size(names)); ++i) {
    if (!names[i]) continue;
    panel->options[i] = MakeRow(column, names[i], row++);
  }
  // The presentation options; the alternative font's row shows only for a language that has
  // one.
  const Ref<AccessibilityPanel> accessibility = column->AddComponent<AccessibilityPanel>();
  accessibility->largeTextToggle = MakeToggleRow(column, "LargeText", row++);
  accessibility->firstOptionToggle = MakeToggleRow(column, "MarketScrollOff", row++);
  accessibility->altFontToggle = MakeToggleRow(column, "AlternativeFont", row++);
  panel->customCursor = MakeRow(column, "CustomCursor", row++);
  panel->systemCursor = MakeRow(column, "SystemCursor", row++);
  panel->customCursorRow = panel->customCursor->transform()->parent()->gameObject();
  panel->systemCursorRow = panel->systemCursor->transform()->parent()->gameObject();
  panel->Wire();
  column->SetActive(true);
}

void BuildVolumeRows(const Ref<GameObject>& column, int first);
void BuildLanguageRow(const Ref<GameObject>& column, int row, const Ref<GameObject>& page);

void BuildDisplay(const Ref<GameObject>& screen, const Ref<GameObject>& languages) {
  const Ref<GameObject> column = Column(screen, "Display", 440.0f);
  column->SetActive(false);
  const Ref<GraphicsSettingsPanel> panel = column->AddComponent<GraphicsSettingsPanel>();
  // The window size: the chosen size's caption between a smaller and a larger step.
  const Ref<Text> caption =
      parts::CentredText(column, "SizesLabel", {-150.0f, 300.0f}, {360.0f, 70.0f}, 34);
  caption->SetAlignment(platform::engine::TextAnchor::MiddleLeft);
  KeyedText::Attach(caption, SettingsKeyOf("Sizes"));
  const Ref<GameObject> list = parts::Child(column, "Sizes");
  parts::PlaceCentred(list, {170.0f, 300.0f}, {260.0f, 64.0f});
  const Ref<Image> listBack = list->AddComponent<Image>();
  listBack->SetColor(parts::kFieldColour);
  const Ref<platform::engine::Dropdown> dropdown = list->AddComponent<platform::engine::Dropdown>();
  dropdown->targetGraphic = listBack;
  dropdown->captionText = parts::CentredText(list, "Caption", {0, 0}, {250.0f, 60.0f}, 30);
  panel->resolutionList = dropdown;
  auto smaller = parts::MakeButton(column, "SizesPrevious", {10.0f, 300.0f}, {56.0f, 56.0f});
  smaller.label->SetText("<");
  smaller.button->onClick.AddListener([dropdown] {
    if (dropdown && dropdown->value() > 0) dropdown->SetValue(dropdown->value() - 1);
  });
  auto larger = parts::MakeButton(column, "SizesNext", {330.0f, 300.0f}, {56.0f, 56.0f});
  larger.label->SetText(">");
  larger.button->onClick.AddListener([dropdown] {
    if (!dropdown) return;
    const int32_t last = static_cast<int32_t>(dropdown->options().size()) - 1;
    if (dropdown->value() < last) dropdown->SetValue(dropdown->value() + 1);
  });
  panel->fullScreenToggle = MakeRow(column, "FullScreen", 1);
  const RatePair rates = MakeRatePair(column, 2);
  panel->frameRate30 = rates.thirty;
  panel->frameRate60 = rates.sixty;
  panel->frameRate30Image = rates.thirtyLabel;
  panel->frameRate60Image = rates.sixtyLabel;
  panel->offColour = kLabelOff;
  panel->onColour = kLabelOn;
  panel->antiAliasingToggle = MakeRow(column, "AntiAliasing", 3);
  panel->Wire();
  BuildVolumeRows(column, 4);
  BuildLanguageRow(column, 4 + AudioVolumeSettings::kChannelCount, languages);
  column->SetActive(true);
}

// A caption on the left of a row whose control sits on the right.
void RowCaption(const Ref<GameObject>& column, const std::string& name, int row) {
  const Ref<Text> caption =
      parts::CentredText(column, name + "Label", {-150.0f, RowY(row)}, {360.0f, 70.0f}, 34);
  caption->SetAlignment(platform::engine::TextAnchor::MiddleLeft);
  KeyedText::Attach(caption, SettingsKeyOf(name));
}

// The three volume sliders, one row each from `first`, in channel order.
void BuildVolumeRows(const Ref<GameObject>& column, int first) {
  const Ref<AudioVolumeSettings> settings = AudioVolumeSettings::EnsureCreated();
  for (int32_t channel = 0; channel < AudioVolumeSettings::kChannelCount; ++channel) {
    const std::string name(settings_screen::kVolumeNames[static_cast<std::size_t>(channel)]);
    const int row = first + channel;
    RowCaption(column, name, row);
    const Ref<VolumeSlider> volume = platform::engine::Object::Instantiate(
        platform::engine::Resources::Load<platform::engine::Prefab>(widget_prefabs::kVolumeSlider)
            ->As<VolumeSlider>(),
        column->transform());
    const Ref<GameObject> slider = volume->gameObject();
    slider->SetName(name);
    parts::PlaceCentred(slider, {150.0f, RowY(row)}, kSliderSize);
    slider->GetComponent<Image>()->SetColor(parts::kFieldColour);
    volume->channel = channel;
    volume->settings = settings;
    if (settings) volume->previewSource->outputAudioMixerGroup = settings->GroupOf(channel);
    const Ref<platform::engine::Slider> control = slider->GetComponent<platform::engine::Slider>();
    control->fillRect->GetComponent<Image>()->SetColor(kCheckColour);
    parts::StretchOver(control->fillRect->gameObject());
    control->handleRect->SetSizeDelta(kHandleSize);
    // The percentage beside the track, not over it.
    parts::PlaceCentred(volume->label->gameObject(), {kSliderSize.x / 2 + 80.0f, 0.0f},
                        {120.0f, 60.0f});
    volume->label->SetFontSize(30);
    volume->label->SetAlignment(platform::engine::TextAnchor::MiddleLeft);
  }
}

// The language row: the current language's own name on a button that opens the language page.
void BuildLanguageRow(const Ref<GameObject>& column, int row, const Ref<GameObject>& page) {
  RowCaption(column, "Language", row);
  auto open = parts::MakeButton(column, "Language", {170.0f, RowY(row)}, {300.0f, 64.0f});
  KeyedText::Attach(open.label, settings_screen::kLanguageNameKey);
  open.label->SetFontSize(30);
  open.button->onClick.AddListener([page] { page->SetActive(true); });
}

// The language page over the screen: one choice per shipped language, each named in its own
// language, in two columns; a choice applies at once, so the texts behind change as it is made.
Ref<GameObject> BuildLanguagePage(const Ref<GameObject>& screen) {
  const Ref<GameObject> page = parts::Child(screen, "Languages");
  page->SetActive(false);
  page->AddComponent<Image>()->SetColor(kSettingsScreenColour);
  const Ref<Text> title = parts::CentredText(page, "Title", {0, 470.0f}, {900, 80}, 52);
  KeyedText::Attach(title, SettingsKeyOf("Language"));
  const Ref<GameObject> list = parts::Child(page, "Choices");
  parts::PlaceCentred(list, {0.0f, 20.0f}, {1160.0f, 640.0f});
  parts::Panel(list);
  const Ref<RadioGroup> group = list->AddComponent<RadioGroup>();
  const Ref<LanguagePanel> panel = list->AddComponent<LanguagePanel>();
  panel->Group = group;
  constexpr int kPerColumn = 7;
  int index = 0;
  for (const std::string_view code : LanguageManager::kShippedCodes) {
    const Ref<LocalizationLanguage> language =
        platform::engine::Resources::Load<LocalizationLanguage>(
            std::string(LanguageManager::kResourceFolder) + std::string(code));
    const std::string* name =
        language ? language->Texts.Find(settings_screen::kLanguageNameKey) : nullptr;
    const Vector2 at{index < kPerColumn ? -280.0f : 280.0f,
                     252.0f - kRowStep * static_cast<float>(index % kPerColumn)};
    const Ref<GameObject> line = parts::Child(list, std::string(code));
    parts::PlaceCentred(line, at, {500.0f, 70.0f});
    const Ref<Toggle> toggle = MakeClickableLine(line, {-210.0f, 0.0f});
    const Ref<Text> label = parts::CentredText(line, "Name", {50.0f, 0.0f}, {380.0f, 70.0f}, 34);
    label->SetAlignment(platform::engine::TextAnchor::MiddleLeft);
    label->SetText(name ? *name : std::string(code));
    group->Toggles.push_back(toggle);
    panel->Codes.emplace_back(code);
    ++index;
  }
  auto close = parts::MakeButton(page, "Back", {0, -480.0f}, {360, 90});
  KeyedText::Attach(close.label, settings_screen::kBackKey);
  close.button->onClick.AddListener([page] { page->SetActive(false); });
  page->AddComponent<BackKeyPanel>()->closeButton = close.button;
  return page;
}

}  // namespace

Ref<GameObject> BuildSettingsScreen(const Ref<GameObject>& parent) {
  const Ref<GameObject> screen = parts::Child(parent, "Settings");
  screen->SetActive(false);
  screen->AddComponent<Image>()->SetColor(kSettingsScreenColour);
  const Ref<Text> title = parts::CentredText(screen, "Title", {0, 470.0f}, {900, 80}, 52);
  KeyedText::Attach(title, settings_screen::kTitleKey);
  BuildOptions(screen);
  const Ref<GameObject> languages = BuildLanguagePage(screen);
  BuildDisplay(screen, languages);
  auto back = parts::MakeButton(screen, "Back", {0, -480.0f}, {360, 90});
  KeyedText::Attach(back.label, settings_screen::kBackKey);
  back.button->onClick.AddListener([screen] { screen->SetActive(false); });
  screen->AddComponent<BackKeyPanel>()->closeButton = back.button;
  // The page draws over everything else on the screen.
  languages->transform()->SetAsLastSibling();
  return screen;
}

}  // namespace frontend
