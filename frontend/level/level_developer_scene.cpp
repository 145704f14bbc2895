/*
 * Builds the developer tools of a level in code: a canvas with an open button, the debug panel and
 * its windows, plus a frame editor object that stands in the world. Small Dev* helpers make the
 * styled controls, the Build* functions assemble one tool each, and BuildLevelDeveloperTools joins
 * them and does nothing outside developer builds. Components receive their references by direct
 * assignment, and button presses reach them through listeners that hold a copied reference. The
 * canvas stays inactive until all of this is wired and is switched on as the last step.
 */
#include "frontend/level/level_developer_scene.h"

#include <string>

#include "frontend/level/config_override_editor.h"
#include "frontend/level/developer_tools.h"
#include "frontend/level/fps_counter.h"
#include "frontend/level/level_debug_panel.h"
#include "frontend/level/level_script.h"
#include "frontend/level/replay_frame_editor.h"
#include "frontend/level/statistics_overlay.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/config_value_row.h"
#include "frontend/ui/widgets/keyed_text.h"
#include "frontend/ui/widgets/replay_preview_image.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/collider_2d.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/tmp_text.h"
#include "platform/engine/ui/toggle.h"

namespace frontend {

using platform::engine::Button;
using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::InputField;
using platform::engine::Ref;
using platform::engine::Slider;
using platform::engine::Text;
using platform::engine::TextAnchor;
using platform::engine::Toggle;
using platform::engine::Transform;
using platform::engine::Vector2;
namespace parts = popup_parts;
namespace names = level_developer_scene;

namespace {

// Over the HUD and the pause menu, under the shared popup.
constexpr int32_t kDeveloperSortingOrder = 70;
// The default for DevButton. Two half-width buttons of 146 with a gap of 8 fill the same 300.
constexpr Vector2 kDevButtonSize{300.0f, 54.0f};
// A button's height of 54 plus a gap of 8.
constexpr float kDevRowStep = 62.0f;
// With the panel's width of 320 this covers x from -940 to -620, left of the browser window, which
// begins at -530.
constexpr float kDevPanelX = -780.0f;
// The centre of the first row. The panel has 13 rows, so the last one is centred at 380 - 12 * 62
// = -364, and its button ends at -391, inside the panel's lower edge at -415.
constexpr float kDevPanelTop = 380.0f;
constexpr int32_t kDevFontSize = 24;
// A caption shrinks to fit down to this size: still 10 px in a 4:3 window, where the whole
// reference is drawn at half its size.
constexpr int32_t kDevCaptionMinSize = 20;
// Also the size of a tab strip. With a list's spacing of 6 a row takes 62, so 11 rows need 11 * 56
// + 10 * 6 = 676 of the override list's 680.
constexpr Vector2 kDevRowSize{680.0f, 56.0f};
// An override's inputs: one of a list's elements, and a single value (the row's whole input area).
constexpr float kDevElementWidth = 140.0f;
// Equal to the width of the "Inputs" area in DevValueRow; change the two together.
constexpr float kDevValueWidth = 300.0f;
constexpr Color kDevCheckColour{0.35f, 0.85f, 0.45f, 1.0f};
// The frame editor's drag handle: a square around the frame's cross, in world units.
constexpr float kDevHandleSize = 4.0f;

// The window comes back hidden, and callers add its contents while it is inactive. Whoever opens
// it has to activate it.
Ref<platform::engine::GameObject> DevPanel(const Ref<GameObject>& parent, const char* name,
                                           Vector2 position, Vector2 size) {
  const Ref<GameObject> panel = parts::Child(parent, name);
  parts::PlaceCentred(panel, position, size);
  parts::Panel(panel);
  panel->SetActive(false);
  return panel;
}

// A null key leaves the caption to the caller. The frame-rate, debug-object and frame-editor
// buttons use this, since their words change with their state and a fixed key would not fit them.
Ref<Button> DevButton(const Ref<GameObject>& parent, const char* name, const char* key,
                      Vector2 position, Vector2 size = kDevButtonSize) {
  parts::LabelledButton made = parts::MakeButton(parent, name, position, size);
  made.label->SetFontSize(kDevFontSize);
  // A long caption on two lines needs a smaller font than the button's height gives one.
  made.label->resizeTextForBestFit = true;
  made.label->resizeTextMinSize = kDevCaptionMinSize;
  if (key) KeyedText::Attach(made.label, key);
  return made.button;
}

// A small button that shows a sign rather than a word (add, remove).
Ref<Button> DevSymbolButton(const Ref<GameObject>& parent, const char* name, const char* sign,
                            Vector2 position, Vector2 size) {
  // The sign is set as plain text with no key, so it is the same in all languages.
  parts::LabelledButton made = parts::MakeButton(parent, name, position, size);
  made.label->SetFontSize(kDevFontSize);
  made.label->SetText(sign);
  return made.button;
}

// With a null key the owner writes the text later, as for the money label, the speed caption and
// the name in a value row.
Ref<Text> DevCaption(const Ref<GameObject>& parent, const char* name, const char* key,
                     Vector2 position, Vector2 size) {
  const Ref<Text> text = parts::CentredText(parent, name, position, size, kDevFontSize);
  text->SetAlignment(TextAnchor::MiddleLeft);
  if (key) KeyedText::Attach(text, key);
  return text;
}

// Builds a frame image that takes the pointer and a text child stretched over it that shows what
// is typed. The input field needs both: the frame as its target graphic and the text as its text
// component.
Ref<InputField> DevInput(const Ref<GameObject>& parent, const char* name, Vector2 position,
                         Vector2 size) {
  const Ref<GameObject> box = parts::Child(parent, name);
  parts::PlaceCentred(box, position, size);
  const Ref<Image> frame = box->AddComponent<Image>();
  frame->SetColor(parts::kFieldColour);
  const Ref<InputField> input = box->AddComponent<InputField>();
  input->targetGraphic = frame;
  const Ref<GameObject> textObject = parts::Child(box, "Text");
  parts::StretchOver(textObject);
  const Ref<Text> text = textObject->AddComponent<Text>();
  text->SetFontSize(kDevFontSize);
  // Otherwise the text, which covers the whole box, would catch the press in place of the frame.
  text->raycastTarget = false;
  input->textComponent = text;
  return input;
}

// The box and its caption are siblings under the parent, so hiding or moving the box alone leaves
// the caption behind. The caption starts 25 to the right of the box's centre, 3 past its edge: for
// a box at x = -130 it runs from -105 to 145, inside the panel's half width of 160.
Ref<Toggle> DevToggle(const Ref<GameObject>& parent, const char* name, const char* key,
                      Vector2 position) {
  const Ref<GameObject> box = parts::Child(parent, name);
  parts::PlaceCentred(box, position, {44.0f, 44.0f});
  const Ref<Image> back = box->AddComponent<Image>();
  back->SetColor(parts::kFieldColour);
  const Ref<Toggle> toggle = box->AddComponent<Toggle>();
  toggle->targetGraphic = back;
  const Ref<GameObject> check = parts::Child(box, "Check");
  parts::PlaceCentred(check, {0, 0}, {26.0f, 26.0f});
  const Ref<Image> mark = check->AddComponent<Image>();
  mark->SetColor(kDevCheckColour);
  mark->raycastTarget = false;
  // The toggle shows and hides this mark itself as its value changes, so no listener is needed for
  // the tick.
  toggle->graphic = mark;
  // Two lines where a language's caption is long, a smaller font where one word is.
  const Ref<Text> caption = DevCaption(parent, (std::string(name) + "Label").c_str(), key,
                                       {position.x + 150.0f, position.y}, {250.0f, 60.0f});
  caption->resizeTextForBestFit = true;
  caption->resizeTextMinSize = kDevCaptionMinSize;
  return toggle;
}

// A bar with a fill and no separate handle. The bar's own image takes the pointer, which is why
// the fill is no raycast target.
Ref<Slider> DevSlider(const Ref<GameObject>& parent, const char* name, Vector2 position, float min,
                      float max) {
  const Ref<GameObject> root = parts::Child(parent, name);
  parts::PlaceCentred(root, position, {300.0f, 30.0f});
  root->AddComponent<Image>()->SetColor(parts::kFieldColour);
  const Ref<Slider> slider = root->AddComponent<Slider>();
  const Ref<GameObject> fill = parts::Child(root, "Fill");
  const Ref<Image> fillImage = fill->AddComponent<Image>();
  fillImage->SetColor(parts::kButtonColour);
  fillImage->raycastTarget = false;
  slider->fillRect = fillImage->rectTransform();
  slider->SetMinValue(min);
  slider->SetMaxValue(max);
  // The range is set first, so the starting value is placed within the final bounds; 1 lies inside
  // both the zoom range (0.25 to 4) and the speed range (0.25 to 8). As no listener is told, a
  // caption that shows the value has to be filled separately.
  slider->SetValueWithoutNotify(1.0f);
  return slider;
}

// A vertical list under a window: its rows stack from the top at their preferred heights.
Ref<Transform> DevList(const Ref<GameObject>& window, const char* name, Vector2 position,
                       Vector2 size) {
  const Ref<GameObject> list = parts::Child(window, name);
  parts::PlaceCentred(list, position, size);
  const Ref<platform::engine::VerticalLayoutGroup> layout =
      list->AddComponent<platform::engine::VerticalLayoutGroup>();
  layout->spacing = 6.0f;
  // Without this a few rows would be stretched to fill the whole list instead of keeping the
  // height given by DevRowHeight.
  layout->childForceExpandHeight = false;
  return list->transform();
}

// The strip's layout group places the tabs side by side, so the position a tab is created with
// doesn't matter.
Ref<Transform> DevTabs(const Ref<GameObject>& window, const char* name, float y) {
  const Ref<GameObject> tabs = parts::Child(window, name);
  parts::PlaceCentred(tabs, {0.0f, y}, {kDevRowSize.x, kDevRowSize.y});
  const Ref<platform::engine::HorizontalLayoutGroup> layout =
      tabs->AddComponent<platform::engine::HorizontalLayoutGroup>();
  layout->spacing = 6.0f;
  return tabs->transform();
}

// For children of a layout group, which asks the layout element for a height; an object under such
// a list takes its height from here.
void DevRowHeight(const Ref<GameObject>& go, float height) {
  const Ref<platform::engine::LayoutElement> element =
      go->AddComponent<platform::engine::LayoutElement>();
  element->SetPreferredHeight(height);
}

// A list or tab button: a labelled button whose label the editor sets.
Ref<Button> DevListButton(const Ref<Transform>& parent) {
  parts::LabelledButton made =
      parts::MakeButton(parent->gameObject(), "Row", {0.0f, 0.0f}, kDevRowSize);
  // Serves both as a field row in a vertical list and as a tab in a horizontal strip. The zero
  // position above is a placeholder that the parent's layout group replaces.
  made.label->SetFontSize(kDevFontSize);
  DevRowHeight(made.button->gameObject(), kDevRowSize.y);
  return made.button;
}

// A value's input: a list's elements share the row, a single value has the row's inputs to itself
// (a fraction's digits wrapped under the narrow one and ran out of it).
Ref<ConfigOverrideRow> DevInputRow(const Ref<Transform>& parent, float width) {
  const Ref<InputField> input =
      DevInput(parent->gameObject(), "Input", {0.0f, 0.0f}, {width, 48.0f});
  const Ref<platform::engine::LayoutElement> element =
      input->gameObject()->AddComponent<platform::engine::LayoutElement>();
  // The surrounding group does not force its children wider, so this preferred width decides how
  // wide the input is: 140 for a list element, 300 for a single value.
  element->SetPreferredWidth(width);
  const Ref<ConfigOverrideRow> row = input->gameObject()->AddComponent<ConfigOverrideRow>();
  row->input = input;
  const Ref<ConfigOverrideRow> self = row;
  // The reference is tested at call time, because an edit can end when the row is already
  // destroyed, and a destroyed object's reference tests false.
  input->onEndEdit.AddListener([self](const std::string& text) {
    if (self) self->OnEndEdit(text);
  });
  return row;
}

// One override's row: its name, its inputs (one, or one per element with add and remove for a
// list), its check box for a flag, and its remove button.
Ref<ConfigValueRow> DevValueRow(const Ref<Transform>& parent, bool list) {
  const Ref<GameObject> go = parts::Child(parent->gameObject(), "ValueRow");
  parts::PlaceCentred(go, {0.0f, 0.0f}, kDevRowSize);
  DevRowHeight(go, kDevRowSize.y);
  const Ref<ConfigValueRow> row = go->AddComponent<ConfigValueRow>();
  row->label = DevCaption(go, "Name", nullptr, {-220.0f, 0.0f}, {240.0f, 48.0f});
  const Ref<GameObject> inputs = parts::Child(go, "Inputs");
  parts::PlaceCentred(inputs, {60.0f, 0.0f}, {300.0f, 48.0f});
  const Ref<platform::engine::HorizontalLayoutGroup> layout =
      inputs->AddComponent<platform::engine::HorizontalLayoutGroup>();
  layout->spacing = 4.0f;
  layout->childForceExpandWidth = false;
  row->rowParent = inputs->transform();
  // Makes one narrow input under the given parent. Two of them with the gap of 4 take 284 of the
  // area's 300.
  row->rowFactory = [](const Ref<Transform>& at) { return DevInputRow(at, kDevElementWidth); };
  const Ref<ConfigValueRow> self = row;
  if (list) {
    DevSymbolButton(go, "Add", "+", {240.0f, 0.0f}, {48.0f, 48.0f})->onClick.AddListener([self] {
      self->AddElement();
    });
    DevSymbolButton(go, "RemoveElement", "-", {290.0f, 0.0f}, {48.0f, 48.0f})
        ->onClick.AddListener([self] { self->RemoveElement(); });
  } else {
    // Made directly and not through rowFactory, which would give the narrow width meant for list
    // elements.
    row->rows.push_back(DevInputRow(row->rowParent, kDevValueWidth));
    // Created for single values of any type, not just flags; nothing here hides it for the others.
    const Ref<Toggle> flag = DevToggle(go, "Flag", nullptr, {240.0f, 0.0f});
    flag->onValueChanged.AddListener([self](bool on) { self->SetBool(on); });
    row->boolToggle = flag;
  }
  DevSymbolButton(go, "Remove", "x", {320.0f, 0.0f}, {40.0f, 48.0f})->onClick.AddListener([self] {
    self->Remove();
  });
  return row;
}

// The editor component sits on the canvas, not on a window, so closing a window leaves it alive
// and its listeners valid. The override window covers x from 140 to 860 and the browser from -530
// to 110, so both can be open side by side.
Ref<ConfigOverrideEditor> BuildOverrideEditor(const Ref<GameObject>& canvas,
                                              const Ref<LevelScript>& script) {
  const Ref<ConfigOverrideEditor> editor = canvas->AddComponent<ConfigOverrideEditor>();
  editor->levelScript = script;
  const Ref<GameObject> overrides =
      DevPanel(canvas, "OverrideWindow", {500.0f, 20.0f}, {720.0f, 840.0f});
  editor->overrideWindow = overrides;
  editor->overrideTabsParent = DevTabs(overrides, "Tabs", 380.0f);
  editor->overrideListParent = DevList(overrides, "List", {0.0f, -15.0f}, {700.0f, 680.0f});
  const Ref<ConfigOverrideEditor> self = editor;
  DevButton(overrides, "Browse", names::kBrowseKey, {-270.0f, -385.0f}, {160.0f, 54.0f})
      ->onClick.AddListener([self] { self->OpenBrowser(); });
  DevButton(overrides, "Save", ConfigOverrideEditor::kSaveKey, {-90.0f, -385.0f}, {160.0f, 54.0f})
      ->onClick.AddListener([self] { self->AskSave(); });
  DevButton(overrides, "Load", ConfigOverrideEditor::kLoadKey, {90.0f, -385.0f}, {160.0f, 54.0f})
      ->onClick.AddListener([self] { self->AskLoad(); });
  // Closing just hides the window. The listener holds the window itself, and neither the rows nor
  // the editor's state are touched.
  DevButton(overrides, "Close", "common.close", {270.0f, -385.0f}, {160.0f, 54.0f})
      ->onClick.AddListener([overrides] { overrides->SetActive(false); });

  const Ref<GameObject> browser =
      DevPanel(canvas, "BrowserWindow", {-210.0f, 40.0f}, {640.0f, 860.0f});
  editor->browserWindow = browser;
  editor->browserTabsParent = DevTabs(browser, "Tabs", 380.0f);
  DevCaption(browser, "SearchLabel", names::kSearchKey, {-230.0f, 310.0f}, {160.0f, 50.0f});
  editor->searchField = DevInput(browser, "Search", {80.0f, 310.0f}, {440.0f, 50.0f});
  // The typed text is not passed on: the current tab is pressed again, so its own handler fills
  // the list anew. Before a tab has been chosen there is nothing to press and typing has no
  // effect.
  editor->searchField->onValueChanged.AddListener([self](const std::string&) {
    if (self->currentBrowserTab) self->currentBrowserTab->onClick.Invoke();
  });
  editor->fieldListParent = DevList(browser, "Fields", {0.0f, -60.0f}, {620.0f, 660.0f});
  DevButton(browser, "Close", "common.close", {0.0f, -395.0f}, {200.0f, 54.0f})
      ->onClick.AddListener([browser] { browser->SetActive(false); });

  // These "prefabs" are functions: the editor calls one with a parent and gets a new row under it.
  // The bool picks the list or the single-value layout.
  editor->scalarRowPrefab = [](const Ref<Transform>& parent) { return DevValueRow(parent, false); };
  editor->listRowPrefab = [](const Ref<Transform>& parent) { return DevValueRow(parent, true); };
  editor->fieldRowPrefab = DevListButton;
  editor->tabPrefab = DevListButton;
  return editor;
}

Ref<ReplayFrameEditor> BuildFrameEditor(const Ref<GameObject>& canvas,
                                        const Ref<LevelScript>& script,
                                        const Ref<platform::engine::Camera>& camera) {
  // Inactive while it is wired: its lines are made on waking, and its drag handle takes the
  // pointer only while the form shows.
  const Ref<GameObject> world = GameObject::Create(names::kFrameEditorName);
  world->SetActive(false);
  const Ref<ReplayFrameEditor> editor = world->AddComponent<ReplayFrameEditor>();
  editor->levelScript = script;
  editor->levelCamera = camera;
  const Ref<platform::engine::BoxCollider2D> handle =
      world->AddComponent<platform::engine::BoxCollider2D>();
  // The size is the full side, so the handle reaches 2 units from its centre each way.
  handle->size = {kDevHandleSize, kDevHandleSize};
  editor->dragCollider = handle;

  const Ref<GameObject> form = DevPanel(canvas, "FrameForm", {640.0f, 60.0f}, {560.0f, 720.0f});
  editor->editorPanel = form;
  const Ref<ReplayFrameEditor> self = editor;
  // The centre of the form's first row. The rows follow at 310, 248, 186, 124, 62 and 0; the two
  // button rows sit 20 lower than their step, at -82 and -144.
  float y = 310.0f;
  // Moves y down one step but returns the value from before the move: the first call gives 310 and
  // leaves y at 248. Controls that share a row must therefore use one stored result and not call
  // it twice.
  const auto nextRow = [&y] { return (y -= kDevRowStep) + kDevRowStep; };
  float at = nextRow();
  DevCaption(form, "FileNameLabel", names::kFileNameKey, {-170.0f, at}, {200.0f, 50.0f});
  editor->fileNameInput = DevInput(form, "FileName", {100.0f, at}, {320.0f, 50.0f});
  at = nextRow();
  DevCaption(form, "RangeStartLabel", names::kRangeStartKey, {-170.0f, at}, {200.0f, 50.0f});
  editor->rangeStartInput = DevInput(form, "RangeStart", {100.0f, at}, {320.0f, 50.0f});
  at = nextRow();
  DevCaption(form, "RangeEndLabel", names::kRangeEndKey, {-170.0f, at}, {200.0f, 50.0f});
  editor->rangeEndInput = DevInput(form, "RangeEnd", {100.0f, at}, {320.0f, 50.0f});
  at = nextRow();
  // Both options share this row. Each caption takes its place from its own box, so the second
  // box's x also decides where the second caption goes.
  editor->optionAToggle = DevToggle(form, "OptionA", names::kOptionAKey, {-220.0f, at});
  editor->optionBToggle = DevToggle(form, "OptionB", names::kOptionBKey, {60.0f, at});
  at = nextRow();
  DevCaption(form, "ZoomLabel", names::kZoomKey, {-170.0f, at}, {200.0f, 50.0f});
  editor->zoomSlider = DevSlider(form, "Zoom", {100.0f, at}, names::kZoomMin, names::kZoomMax);
  at = nextRow();
  editor->speedCaption = DevCaption(form, "SpeedLabel", nullptr, {-170.0f, at}, {200.0f, 50.0f});
  editor->speedSlider = DevSlider(form, "Speed", {100.0f, at}, names::kSpeedMin, names::kSpeedMax);
  editor->speedSlider->onValueChanged.AddListener([self](float) { self->UpdateSpeedCaption(); });
  // The slider got its starting value without notification and before the listener above was
  // added, so the caption needs this one direct call. It comes after both the caption and the
  // slider are assigned.
  editor->UpdateSpeedCaption();
  at = nextRow() - 20.0f;
  // The three actions go to the editor, which reads the inputs through the references set above.
  // Save and Load share their caption keys with the override window, so a changed translation
  // shows in both.
  DevButton(form, "New", names::kNewKey, {-180.0f, at}, {160.0f, 54.0f})
      ->onClick.AddListener([self] { self->NewFromLevel(); });
  DevButton(form, "Save", ConfigOverrideEditor::kSaveKey, {0.0f, at}, {160.0f, 54.0f})
      ->onClick.AddListener([self] { self->Save(); });
  DevButton(form, "Load", ConfigOverrideEditor::kLoadKey, {180.0f, at}, {160.0f, 54.0f})
      ->onClick.AddListener([self] { self->Load(); });
  at = nextRow() - 20.0f;
  DevButton(form, "Preview", names::kPreviewKey, {0.0f, at}, {220.0f, 54.0f})
      ->onClick.AddListener([self] { self->Preview(); });

  // The preview: a 16:9 image with its close button.
  const Ref<GameObject> preview =
      DevPanel(canvas, "FramePreview", {0.0f, -200.0f}, {680.0f, 440.0f});
  // The editor keeps the panel to show it, while the close button below hides it directly without
  // going through the editor.
  editor->previewPanel = preview;
  const Ref<GameObject> picture = parts::Child(preview, "Image");
  parts::PlaceCentred(picture, {0.0f, 30.0f}, {640.0f, 360.0f});
  picture->AddComponent<platform::engine::RawImage>();
  editor->previewImage = picture->AddComponent<ReplayPreviewImage>();
  DevButton(preview, "Close", "common.close", {0.0f, -185.0f}, {200.0f, 54.0f})
      ->onClick.AddListener([preview] { preview->SetActive(false); });

  // The message box: a text, a confirm button for questions, and a close button.
  const Ref<GameObject> message = DevPanel(canvas, "FrameMessage", {0.0f, 0.0f}, {900.0f, 300.0f});
  editor->messagePanel = message;
  editor->messageText = parts::CentredText(message, "Text", {0.0f, 50.0f}, {860.0f, 160.0f}, 28);
  // No action is attached to the confirm button here, unlike the close button: the editor gets the
  // button itself and its object, and what a confirmation does depends on the question asked.
  editor->confirmButton =
      DevButton(message, "Confirm", "common.ok", {-130.0f, -100.0f}, {220.0f, 60.0f});
  editor->confirmButtonObject = editor->confirmButton->gameObject();
  // Goes through the editor instead of hiding the panel directly, so that closing a message takes
  // the same path as when the editor hides it.
  DevButton(message, "Close", "common.close", {130.0f, -100.0f}, {220.0f, 60.0f})
      ->onClick.AddListener([self] { self->HideMessage(); });
  return editor;
}

// The frame-rate readout the panel's debug-object button shows and hides.
Ref<GameObject> BuildFrameRateReadout(const Ref<GameObject>& canvas) {
  const Ref<GameObject> readout = parts::Child(canvas, "FrameRateReadout");
  parts::PlaceCentred(readout, {-560.0f, 500.0f}, {300.0f, 50.0f});
  readout->AddComponent<FpsCounter>();
  const Ref<FpsDisplay> display = readout->AddComponent<FpsDisplay>();
  const Color green{0.35f, 0.85f, 0.45f, 1.0f};
  const Color yellow{0.95f, 0.8f, 0.2f, 1.0f};
  const Color red{0.95f, 0.3f, 0.25f, 1.0f};
  // Ordered from the highest bound to the lowest. The last bound is 0, so no frame rate falls
  // below the final step; a new step has to keep this order.
  display->steps = {{green, 50}, {yellow, 25}, {red, 0}};
  // Captures the local reference by address, which is fine as the lambda is used just within this
  // function. Columns of 90 at -100, 0 and 100 span -145 to 145 of the readout's 300.
  const auto number = [&readout](const char* name, float x) {
    const Ref<GameObject> go = parts::Child(readout, name);
    parts::PlaceCentred(go, {x, 0.0f}, {90.0f, 50.0f});
    const Ref<platform::engine::TMP_Text> text =
        go->AddComponent<platform::engine::TextMeshProUGUI>();
    text->SetFontSize(static_cast<float>(kDevFontSize));
    return text;
  };
  display->highestText = number("Highest", -100.0f);
  display->averageText = number("Average", 0.0f);
  display->lowestText = number("Lowest", 100.0f);
  // Starts hidden, to agree with the "off" caption that the panel's button is given when it is
  // built.
  readout->SetActive(false);
  return readout;
}

}  // namespace

void BuildLevelDeveloperTools(const Ref<GameObject>& level,
                              const Ref<platform::engine::Camera>& camera) {
  // Returns before the first object is created, so other builds have no canvas and no paths to
  // find.
  if (!DeveloperToolsEnabled()) return;
  const Ref<LevelScript> script = level->GetComponent<LevelScript>();
  // The tools are laid out around the middle at the reference width: in a narrower window the
  // whole reference fits (a 4:3 window cut the panel at its left and the override window at its
  // right).
  const Ref<GameObject> canvas = parts::OverlayCanvas(names::kCanvasName, kDeveloperSortingOrder,
                                                      parts::CanvasFit::WholeReference);
  // Inactive while it is wired: the panel starts with its references set.
  canvas->SetActive(false);
  const Ref<LevelDebugPanel> panel = canvas->AddComponent<LevelDebugPanel>();
  panel->Level = script;
  // Listeners capture this reference by value; the local variables here are gone by the time a
  // button is pressed.
  const Ref<LevelDebugPanel> self = panel;
  // Bottom left: the top left holds the pause button.
  DevButton(canvas, "Open", names::kOpenKey, {-900.0f, -500.0f}, {100.0f, 54.0f})
      ->onClick.AddListener([self] { self->TogglePanel(); });

  const Ref<GameObject> body = parts::Child(canvas, "Panel");
  parts::PlaceCentred(body, {kDevPanelX, 0.0f}, {320.0f, 830.0f});
  // A window of its own: its captions read over the sky, and the HUD's controls under it take
  // no press beside its buttons.
  parts::Panel(body);
  // The open button is a child of the canvas and not of this body, so it stays reachable while the
  // body is hidden.
  body->SetActive(false);
  panel->PanelRoot = body;
  float y = kDevPanelTop;
  // Returns the current row's centre and then steps down, so the order of the calls below is the
  // order on screen. Inserting a control moves all later ones down by 62, and the panel's height
  // of 830 leaves 24 below the last button, too little for another row.
  const auto next = [&y] { return (y -= kDevRowStep) + kDevRowStep; };
  panel->MoneyLabel = DevCaption(body, "MoneyLabel", nullptr, {0.0f, next()}, kDevButtonSize);
  // Stored because two buttons share the row. At -77 and 77 with a width of 146 they cover -150 to
  // -4 and 4 to 150.
  float at = next();
  DevButton(body, "Less", names::kLessKey, {-77.0f, at}, {146.0f, 54.0f})
      ->onClick.AddListener([self] { self->DecreaseAmount(); });
  DevButton(body, "More", names::kMoreKey, {77.0f, at}, {146.0f, 54.0f})
      ->onClick.AddListener([self] { self->IncreaseAmount(); });
  DevButton(body, "AddMoney", names::kAddMoneyKey, {0.0f, next()})->onClick.AddListener([self] {
    self->AddMoney();
  });
  DevButton(body, "EndLevel", names::kEndLevelKey, {0.0f, next()})->onClick.AddListener([self] {
    self->EndLevel();
  });
  DevButton(body, "FullDepth", names::kFullValueKey, {0.0f, next()})->onClick.AddListener([self] {
    self->ToggleFullValue();
  });
  // The frame-rate and debug-object buttons show their state in their captions.
  const Ref<Button> frameRate = DevButton(body, "FrameRate", nullptr, {0.0f, next()});
  frameRate->onClick.AddListener([self] { self->ToggleFrameRate(); });
  // The argument includes inactive objects. Body and canvas are both inactive at this point, so a
  // search limited to active ones would miss the label.
  panel->FrameRateLabel = frameRate->gameObject()->GetComponentInChildren<Text>(true);
  const Ref<Button> debugObject = DevButton(body, "DebugObjects", nullptr, {0.0f, next()});
  debugObject->onClick.AddListener([self] { self->ToggleDebugObject(); });
  panel->DebugObjectLabel = debugObject->gameObject()->GetComponentInChildren<Text>(true);
  // Written here because the button has no key; the text matches the readout, which is built
  // hidden.
  panel->DebugObjectLabel->SetText(std::string(LevelDebugPanel::kDebugObjectPrefix) +
                                   LevelDebugPanel::kOffText);
  panel->DebugObject = BuildFrameRateReadout(canvas);
  DevButton(body, "Statistics", names::kStatisticsKey, {0.0f, next()})->onClick.AddListener([self] {
    self->ToggleOverlay();
  });
  // The overlay belongs to the level and may be missing, in which case OverlayObject stays unset.
  // Inactive children are searched too, so a hidden overlay is found.
  if (const Ref<StatisticsOverlay> overlay =
          level->GetComponentInChildren<StatisticsOverlay>(true)) {
    panel->OverlayObject = overlay->gameObject();
  }
  DevButton(body, "Info", names::kInfoKey, {0.0f, next()})->onClick.AddListener([self] {
    self->ToggleInfo();
  });
  const Ref<GameObject> info = DevPanel(canvas, "InfoPanel", {100.0f, 100.0f}, {1000.0f, 700.0f});
  panel->InfoPanel = info;
  panel->InfoText = parts::CentredText(info, "Text", {0.0f, 0.0f}, {960.0f, 660.0f}, kDevFontSize);
  panel->InfoText->SetAlignment(TextAnchor::UpperLeft);
  const Ref<Toggle> areaMarker =
      DevToggle(body, "AreaMarkerLens", names::kAreaMarkerKey, {-130.0f, next()});
  // Set before the listener is added, so showing the stored setting does not write it back. The
  // surface-object toggle below follows the same order.
  areaMarker->SetIsOn(LevelDebugPanel::AreaMarkerSetting());
  areaMarker->onValueChanged.AddListener([self](bool on) { self->SetAreaMarkerSetting(on); });
  const Ref<Toggle> surfaceObject =
      DevToggle(body, "SurfaceObjects", names::kSurfaceObjectKey, {-130.0f, next()});
  surfaceObject->SetIsOn(LevelDebugPanel::SurfaceObjectSetting());
  surfaceObject->onValueChanged.AddListener([self](bool on) { self->SetSurfaceObjectSetting(on); });

  // Built before its button, because the listener captures the finished editor.
  const Ref<ConfigOverrideEditor> overrides = BuildOverrideEditor(canvas, script);
  DevButton(body, "Overrides", names::kOverridesKey, {0.0f, next()})
      ->onClick.AddListener([overrides] { overrides->OpenOverrides(); });

  const Ref<ReplayFrameEditor> frame = BuildFrameEditor(canvas, script, camera);
  const Ref<Button> frameButton = DevButton(body, "FrameEditor", nullptr, {0.0f, next()});
  frame->toggleLabel = frameButton->gameObject()->GetComponentInChildren<Text>(true);
  // The label gets its first caption here, the one for a hidden form; the editor holds the label
  // so it can change the words later.
  frame->toggleLabel->SetText(ReplayFrameEditor::Caption(ReplayFrameEditor::kShowCaption));
  // Its object (lines and drag handle) lives while its form shows.
  frameButton->onClick.AddListener([frame] {
    // Read before TogglePanel changes it, since it decides both steps. On the first press the form
    // is hidden and the object asleep, so the object is woken and then the form shown. On the next
    // press the form is hidden first and the object put to sleep after it. An object that is
    // already awake with its form hidden is not toggled, as that would switch it off just when the
    // form opens.
    const bool showing = frame->editorPanel && frame->editorPanel->activeSelf();
    if (!showing && !frame->gameObject()->activeSelf()) frame->ToggleActive();
    frame->TogglePanel();
    if (showing) frame->ToggleActive();
  });
  // Last on purpose: waking the canvas starts the panel and the override editor, which by now have
  // their labels, windows and level assigned. Anything they need at start must be wired above this
  // line.
  canvas->SetActive(true);
}

}  // namespace frontend
