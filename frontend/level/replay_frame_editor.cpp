/*
 * Edits one ReplayPreviewData through a panel of inputs and a frame drawn over the level. The data
 * comes from the running level or a file and is shown by WriteUi; ReadUi brings the controls back
 * into it before a save or a preview, so edits reach the data at those moments. The frame's centre
 * lives in the editor itself: dragging moves it, Update redraws the lines around it, and the two
 * UI methods copy it to and from the data. Failures and the overwrite question go through one
 * message panel.
 */
#include "frontend/level/replay_frame_editor.h"

#include <charconv>
#include <cstdio>
#include <system_error>

#include "base/atomic_file.h"
#include "frontend/core/localization.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/transform.h"

namespace frontend {

using namespace platform::engine;

namespace {

// Accepts the text only if all of it is one decimal int32: "120" gives 120, while "12a", " 12",
// "+5" and a number out of range give nothing. A minus sign is allowed, so "-5" passes.
std::optional<int32_t> ParseTicks(std::string_view text) {
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

Ref<LineRenderer> MakeLine(const Ref<GameObject>& on, int32_t points, bool loop) {
  Ref<LineRenderer> line = on->AddComponent<LineRenderer>();
  line->startWidth = ReplayFrameEditor::kLineWidth;
  line->endWidth = ReplayFrameEditor::kLineWidth;
  line->loop = loop;
  line->SetPositionCount(points);
  // Lines start hidden; TogglePanel shows them together with the panel.
  line->SetEnabled(false);
  return line;
}

}  // namespace

void ReplayFrameEditor::Awake() {
  frameLine = MakeLine(gameObject(), 4, true);
  // Each cross line gets a child of its own, since this object already carries the frame's line
  // renderer.
  for (Ref<LineRenderer>* cross : {&crossLineH, &crossLineV}) {
    Ref<GameObject> child = GameObject::Create("FrameCross");
    child->transform()->SetParent(transform(), false);
    *cross = MakeLine(child, 2, false);
  }
}

// Until the localization is loaded the key itself is shown.
std::string ReplayFrameEditor::Caption(const char* key) {
  return Localization::IsLoaded() ? Localization::Get(key) : std::string(key);
}

void ReplayFrameEditor::ToggleActive() { gameObject()->SetActive(!gameObject()->activeSelf()); }

void ReplayFrameEditor::TogglePanel() {
  if (!editorPanel) return;
  // The panel's own state decides, and the lines are set from it rather than flipped, so the two
  // cannot drift apart.
  const bool show = !editorPanel->activeSelf();
  editorPanel->SetActive(show);
  if (toggleLabel) toggleLabel->SetText(Caption(show ? kHideCaption : kShowCaption));
  for (const Ref<LineRenderer>& line : {frameLine, crossLineH, crossLineV}) {
    if (line) line->SetEnabled(show);
  }
}

bool ReplayFrameEditor::ReadUi() {
  if (!data) return false;
  // Both ticks are checked before anything is stored, so a bad end tick does not leave a new start
  // tick in the data. This pass is also why the parses below can be dereferenced.
  for (const Ref<InputField>& input : {rangeStartInput, rangeEndInput}) {
    if (input && !ParseTicks(input->text())) {
      ShowMessage(false, Caption(kBadTickText) + input->text(), nullptr);
      return false;
    }
  }
  if (rangeStartInput) data->rangeStart = *ParseTicks(rangeStartInput->text());
  if (rangeEndInput) data->rangeEnd = *ParseTicks(rangeEndInput->text());
  if (zoomSlider) data->zoom = zoomSlider->value();
  if (speedSlider) data->speed = speedSlider->value();
  if (optionAToggle) data->optionA = optionAToggle->isOn();
  if (optionBToggle) data->optionB = optionBToggle->isOn();
  data->centre = centre;
  return true;
}

void ReplayFrameEditor::WriteUi() {
  if (!data) return;
  // Set without notifying, so filling the field does not count as an edit by the player.
  if (rangeStartInput) rangeStartInput->SetTextWithoutNotify(std::to_string(data->rangeStart));
  if (rangeEndInput) rangeEndInput->SetTextWithoutNotify(std::to_string(data->rangeEnd));
  if (zoomSlider) zoomSlider->SetValue(data->zoom);
  if (speedSlider) speedSlider->SetValue(data->speed);
  if (optionAToggle) optionAToggle->SetIsOn(data->optionA);
  if (optionBToggle) optionBToggle->SetIsOn(data->optionB);
  centre = data->centre;
}

void ReplayFrameEditor::NewFromLevel() {
  if (!levelScript || !levelScript->Query().HasLevel()) return;
  const std::shared_ptr<const simulation::RecordedLevel> recording =
      levelScript->Query().Recording();
  if (recording == nullptr) {
    ShowMessage(false, "The running level records nothing.", nullptr);
    return;
  }
  auto made = std::make_shared<ReplayPreviewData>();
  const int32_t tick = levelScript->Query().Tick();
  made->replay = ReplayPayload{recording, tick};
  made->rangeStart = 0;
  // The range covers the level so far: made at tick 240, it runs from 0 to 240. The centre stays
  // where the frame stands now.
  made->rangeEnd = tick;
  made->optionA = false;
  made->zoom = 1.0f;
  made->speed = 1.0f;
  made->centre = centre;
  data = std::move(made);
  WriteUi();
}

// Letters, digits, '-' and '_' are all a name may hold. Dots and slashes are refused, so "a.b" and
// "../x" fail and a typed name cannot lead out of the folder or bring its own extension.
bool ReplayFrameEditor::IsSafeName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::filesystem::path ReplayFrameEditor::Folder() {
  return std::filesystem::path(Application::persistentDataPath()) / kFolder;
}

std::optional<std::filesystem::path> ReplayFrameEditor::FileOfTypedName() {
  const std::string name = fileNameInput ? fileNameInput->text() : std::string();
  if (!IsSafeName(name)) {
    ShowMessage(false, Caption(kBadNameText) + name, nullptr);
    return std::nullopt;
  }
  return Folder() / (name + kExtension);
}

// Also runs from the confirm button, long after Save has returned, so a failure is turned into a
// message here instead of leaving as an exception.
void ReplayFrameEditor::Write(const std::filesystem::path& path, const std::string& json) {
  try {
    base::WriteFileAtomically(path, json);
  } catch (const std::exception& e) {
    ShowMessage(false, std::string("The preview could not be written: ") + e.what(), nullptr);
  }
}

void ReplayFrameEditor::Save() {
  if (!data || !ReadUi()) return;
  const std::optional<std::filesystem::path> path = FileOfTypedName();
  if (!path) return;
  std::error_code error;
  std::filesystem::create_directories(path->parent_path(), error);
  // Taken before the question is asked: confirming writes the data as it was at that moment, even
  // if the controls have changed since.
  const std::string json = data->ToJson();
  if (std::filesystem::exists(*path, error)) {
    // The file asked about is the file written, whatever the name field holds by then.
    const std::filesystem::path asked = *path;
    ShowMessage(true, Caption(kOverwriteQuestion) + asked.filename().string() + "?",
                [this, asked, json] { Write(asked, json); });
    return;
  }
  Write(*path, json);
}

void ReplayFrameEditor::Load() {
  const std::optional<std::filesystem::path> path = FileOfTypedName();
  if (!path) return;
  std::error_code error;
  if (!std::filesystem::exists(*path, error)) {
    ShowMessage(false, Caption(kMissingText) + path->filename().string() + Caption(kMissingTextEnd),
                nullptr);
    return;
  }
  std::string message;
  const std::optional<std::string> text =
      base::ReadTextFileLimited(*path, ReplayPreviewData::kMaxJsonBytes, &message);
  if (!text) {
    ShowMessage(false, "The preview could not be read: " + message, nullptr);
    return;
  }
  // A separate object is filled, not the current data, so a file that fails halfway leaves the
  // editor as it was.
  auto loaded =
      data ? std::make_shared<ReplayPreviewData>(*data) : std::make_shared<ReplayPreviewData>();
  try {
    loaded->FillFromJson(*text);
  } catch (const std::exception& e) {
    ShowMessage(false, std::string("The preview file is damaged: ") + e.what(), nullptr);
    return;
  }
  data = std::move(loaded);
  WriteUi();
}

void ReplayFrameEditor::Preview() {
  // Reading the controls first makes the preview show what is on the screen; a bad tick stops it
  // with a message.
  if (!data || !ReadUi()) return;
  // A copy per preview: the image renders a target it has not shown yet.
  if (previewImage) previewImage->SetTarget(std::make_shared<const ReplayPreviewData>(*data));
  if (previewPanel) previewPanel->SetActive(true);
}

void ReplayFrameEditor::ShowMessage(bool isQuestion, const std::string& text,
                                    std::function<void()> action) {
  if (messageText) messageText->SetText(text);
  if (isQuestion && confirmButton && action) {
    confirmButton->onClick.AddListener([this, action] {
      action();
      HideMessage();
    });
  }
  if (confirmButtonObject) confirmButtonObject->SetActive(isQuestion);
  if (messagePanel) messagePanel->SetActive(true);
}

void ReplayFrameEditor::HideMessage() {
  // Drops the listener of the question just closed. If it stayed, the next confirmation would run
  // the earlier action too and write that file again.
  if (confirmButton) confirmButton->onClick.RemoveAllListeners();
  if (messagePanel) messagePanel->SetActive(false);
}

void ReplayFrameEditor::UpdateSpeedCaption() {
  if (!speedCaption || !speedSlider) return;
  char number[32];
  std::snprintf(number, sizeof number, "%.2f", static_cast<double>(speedSlider->value()));
  speedCaption->SetText(Caption(kSpeedPrefix) + number);
}

Vector3 ReplayFrameEditor::PointerWorld(Vector3 screen) const {
  // Without a camera the screen position is used as a world position unchanged.
  return levelCamera ? levelCamera->ScreenToWorldPoint(screen) : screen;
}

void ReplayFrameEditor::BeginDrag(Vector3 pointerScreen) {
  lastPointerWorld = PointerWorld(pointerScreen);
}

// Moves the centre by the pointer's step since the last call, not to the pointer, so grabbing the
// handle off its middle causes no jump. From a last point of (2, 1) to (5, 3) the centre moves by
// (3, 2). BeginDrag must come first, or the first step is measured from the end of the previous
// drag.
void ReplayFrameEditor::Drag(Vector3 pointerScreen) {
  const Vector3 world = PointerWorld(pointerScreen);
  centre.x += world.x - lastPointerWorld.x;
  centre.y += world.y - lastPointerWorld.y;
  lastPointerWorld = world;
}

void ReplayFrameEditor::OnMouseDown() { BeginDrag(Input::mousePosition()); }
void ReplayFrameEditor::OnMouseDrag() { Drag(Input::mousePosition()); }

// Redraws from the slider and the centre each frame, hidden lines included, so they are in place
// when the panel opens.
void ReplayFrameEditor::Update() {
  const float z = zoomSlider ? zoomSlider->value() : 1.0f;
  const float cx = centre.x;
  const float cy = centre.y;
  if (frameLine) {
    const Vector2 corners[4] = {{-kHalfWidth, -kHalfHeight},
                                {kHalfWidth, -kHalfHeight},
                                {kHalfWidth, kHalfHeight},
                                {-kHalfWidth, kHalfHeight}};
    for (int32_t i = 0; i < 4; ++i) {
      // Scaled about the origin first and moved afterwards, so zooming keeps the frame on its
      // centre: at zoom 2 and cx 3 the right edge lies at 2 * kHalfWidth + 3. The cross below
      // keeps its size at any zoom.
      frameLine->SetPosition(i, {corners[i].x * z + cx, corners[i].y * z + cy, kLineZ});
    }
  }
  if (crossLineH) {
    crossLineH->SetPosition(0, {cx - kCrossHalf, cy, kLineZ});
    crossLineH->SetPosition(1, {cx + kCrossHalf, cy, kLineZ});
  }
  if (crossLineV) {
    crossLineV->SetPosition(0, {cx, cy - kCrossHalf, kLineZ});
    crossLineV->SetPosition(1, {cx, cy + kCrossHalf, kLineZ});
  }
  // The handle is a world collider on this object (at the origin): it follows the centre in
  // world units, where the pointer's mouse messages look for it.
  if (dragCollider) dragCollider->offset = {cx, cy};
}

}  // namespace frontend
