#include "frontend/menus/settings_screen.h"

#include <string>

#include "frontend/menus/graphics_settings_panel.h"
#include "frontend/menus/settings_panel.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/back_key_panel.h"
#include "frontend/ui/widgets/keyed_text.h"
#include "platform/engine/ui/dropdown.h"
#include "platform/engine/ui/image.h"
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

constexpr Color kSettingsScreenColour{0.11f, 0.12f, 0.14f, 1.0f};
constexpr Color kCheckColour{0.98f, 0.80f, 0.30f, 1.0f};
// The frame-rate labels: dimmed while their toggle is off.
constexpr Color kLabelOff{0.62f, 0.64f, 0.68f, 1.0f};
constexpr Color kLabelOn{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kRowStep = 84.0f;
constexpr Vector2 kBoxSize{56.0f, 56.0f};

std::string_view SettingsKeyOf(std::string_view name) {
  for (const auto& [object, key] : settings_screen::kLabels) {
    if (object == name) return key;
  }
  return {};
}

// A box that shows a check mark while on, at `position` from the column's middle.
Ref<Toggle> MakeBox(const Ref<GameObject>& column, std::string name, Vector2 position) {
  const Ref<GameObject> box = parts::Child(column, std::move(name));
  parts::PlaceCentred(box, position, kBoxSize);
  const Ref<Image> back = box->AddComponent<Image>();
  back->SetColor(parts::kFieldColour);
  const Ref<Toggle> toggle = box->AddComponent<Toggle>();
  toggle->targetGraphic = back;
  const Ref<GameObject> check = parts::Child(box, "Check");
  parts::PlaceCentred(check, {0, 0}, {32.0f, 32.0f});
  const Ref<Image> mark = check->AddComponent<Image>();
  mark->SetColor(kCheckColour);
  mark->raycastTarget = false;
  toggle->graphic = mark;
  return toggle;
}

// A row: the box on the left, its label after it, both in one row object that shows or hides
// them together (the toggle's parent).
Ref<Toggle> MakeRow(const Ref<GameObject>& column, const char* name, int row) {
  const float y = 300.0f - kRowStep * static_cast<float>(row);
  const Ref<GameObject> line = parts::Child(column, std::string(name) + "Row");
  parts::PlaceCentred(line, {0.0f, y}, {760.0f, 70.0f});
  const Ref<Toggle> toggle = MakeBox(line, name, {-300.0f, 0.0f});
  const Ref<Text> label =
      parts::CentredText(line, std::string(name) + "Label", {40.0f, 0.0f}, {560.0f, 70.0f}, 34);
  label->SetAlignment(platform::engine::TextAnchor::MiddleLeft);
  KeyedText::Attach(label, SettingsKeyOf(name));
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
  const float y = 300.0f - kRowStep * static_cast<float>(row);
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
  parts::PlaceCentred(column, {x, -20.0f}, {820.0f, 860.0f});
  parts::Panel(column);
  return column;
}

void BuildOptions(const Ref<GameObject>& screen) {
  const Ref<GameObject> column = Column(screen, "Options", -440.0f);
  column->SetActive(false);  // wakes wired
  const Ref<SettingsPanel> panel = column->AddComponent<SettingsPanel>();
  // The frame rate and the smooth edges are the display column's: each option is shown once, so
  // two boxes of one option can never disagree. Option 6 is not shown: nothing in the game reads
  // it yet.
  const char* const names[] = {"Tutorial",     "Tips",  nullptr,          "Hints",
                               "AutoContinue", nullptr, "AlternativeFont"};
  int row = 0;
  for (int i = 0; i < SettingsPanel::kOptionCount; ++i) {
    if (!names[i]) continue;
    panel->options[i] = MakeRow(column, names[i], row++);
  }
  panel->customCursor = MakeRow(column, "CustomCursor", row++);
  panel->systemCursor = MakeRow(column, "SystemCursor", row++);
  panel->customCursorRow = panel->customCursor->transform()->parent()->gameObject();
  panel->systemCursorRow = panel->systemCursor->transform()->parent()->gameObject();
  panel->Wire();
  column->SetActive(true);
}

void BuildDisplay(const Ref<GameObject>& screen) {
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
  column->SetActive(true);
}

}  // namespace

Ref<GameObject> BuildSettingsScreen(const Ref<GameObject>& parent) {
  const Ref<GameObject> screen = parts::Child(parent, "Settings");
  screen->SetActive(false);
  screen->AddComponent<Image>()->SetColor(kSettingsScreenColour);
  const Ref<Text> title = parts::CentredText(screen, "Title", {0, 470.0f}, {900, 80}, 52);
  KeyedText::Attach(title, settings_screen::kTitleKey);
  BuildOptions(screen);
  BuildDisplay(screen);
  auto back = parts::MakeButton(screen, "Back", {0, -480.0f}, {360, 90});
  back.button->onClick.AddListener([screen] { screen->SetActive(false); });
  screen->AddComponent<BackKeyPanel>()->closeButton = back.button;
  return screen;
}

}  // namespace frontend
