#pragma once

// ReplayFrameEditor: the developer tool of the level scene that makes replay previews. While a
// level runs it draws the preview camera's frame over it (a closed line with a cross at its
// centre), lets the developer drag the frame, edits the preview's values in a small form, makes a
// new preview from the running level, saves it as a JSON file under replay_previews/ in the
// application's data folder, loads it again and shows it in a ReplayPreviewImage.
//
// File names are bare names (letters, digits, '-' and '_', at most 64): anything else is refused
// with a message, and the file an overwrite question asks about is the one written. Tick inputs
// that are not whole numbers are reported in the message box and stop the action.
//
//   editor->NewFromLevel();
//   editor->fileNameInput->SetText("harbour-opening");
//   editor->Save();
//
// Developer builds only. Main thread only.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/level/level_script.h"
#include "frontend/ui/widgets/replay_preview_data.h"
#include "frontend/ui/widgets/replay_preview_image.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/collider_2d.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"

namespace frontend {

class ReplayFrameEditor final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ReplayFrameEditor);

  // ---- Values chosen once ----
  // Half the preview camera's view at zoom 1 (the level camera's reference view).
  static constexpr float kHalfWidth = 59.997372f;
  static constexpr float kHalfHeight = 33.75f;
  static constexpr float kCrossHalf = 2.0f;
  static constexpr float kLineZ = -10.0f;
  static constexpr float kLineWidth = 0.2f;
  static constexpr const char* kFolder = "replay_previews";
  static constexpr const char* kExtension = ".preview.json";
  static constexpr std::size_t kMaxNameLength = 64;
  // Captions and messages (localisation keys).
  static constexpr const char* kShowCaption = "debug.frame.show";
  static constexpr const char* kHideCaption = "debug.frame.hide";
  static constexpr const char* kOverwriteQuestion = "debug.frame.overwrite_question";
  static constexpr const char* kMissingText = "debug.frame.missing";
  static constexpr const char* kMissingTextEnd = "debug.frame.missing_end";
  static constexpr const char* kBadNameText = "debug.frame.bad_name";
  static constexpr const char* kBadTickText = "debug.frame.bad_tick";
  static constexpr const char* kSpeedPrefix = "debug.frame.speed";

  platform::engine::Ref<LevelScript> levelScript;
  platform::engine::Ref<platform::engine::Camera> levelCamera;
  platform::engine::Ref<ReplayPreviewImage> previewImage;
  platform::engine::Ref<platform::engine::GameObject> previewPanel;
  platform::engine::Ref<platform::engine::GameObject> editorPanel;
  platform::engine::Ref<platform::engine::Text> toggleLabel;
  platform::engine::Ref<platform::engine::InputField> fileNameInput;
  platform::engine::Ref<platform::engine::InputField> rangeStartInput;
  platform::engine::Ref<platform::engine::InputField> rangeEndInput;
  platform::engine::Ref<platform::engine::Toggle> optionAToggle;
  platform::engine::Ref<platform::engine::Toggle> optionBToggle;
  platform::engine::Ref<platform::engine::Slider> zoomSlider;
  platform::engine::Ref<platform::engine::Slider> speedSlider;
  std::shared_ptr<ReplayPreviewData> data;
  platform::engine::Ref<platform::engine::LineRenderer> frameLine;
  platform::engine::Ref<platform::engine::LineRenderer> crossLineH;
  platform::engine::Ref<platform::engine::LineRenderer> crossLineV;
  platform::engine::Vector2 centre;
  platform::engine::Ref<platform::engine::Collider2D> dragCollider;
  platform::engine::Ref<platform::engine::GameObject> messagePanel;
  platform::engine::Ref<platform::engine::Button> confirmButton;
  platform::engine::Ref<platform::engine::GameObject> confirmButtonObject;
  platform::engine::Ref<platform::engine::Text> messageText;
  platform::engine::Ref<platform::engine::Text> speedCaption;
  platform::engine::Vector3 lastPointerWorld;

  void ToggleActive();
  void TogglePanel();
  // Form to data; false (with a message) when a tick input is not a whole number.
  bool ReadUi();
  void WriteUi();
  void NewFromLevel();
  void Save();
  void Load();
  void Preview();
  void ShowMessage(bool isQuestion, const std::string& text, std::function<void()> action);
  void HideMessage();
  void UpdateSpeedCaption();
  void BeginDrag(platform::engine::Vector3 pointerScreen);
  void Drag(platform::engine::Vector3 pointerScreen);

  // Whether a typed file name may name a preview file.
  static bool IsSafeName(std::string_view name);
  static std::filesystem::path Folder();
  // A caption or message in the current language (the key itself before one is loaded).
  static std::string Caption(const char* key);

 protected:
  void Awake() override;
  void Update() override;
  void OnMouseDown() override;
  void OnMouseDrag() override;

 private:
  // The file of the typed name; nothing (with a message) for a name that is not safe.
  std::optional<std::filesystem::path> FileOfTypedName();
  platform::engine::Vector3 PointerWorld(platform::engine::Vector3 screen) const;
  void Write(const std::filesystem::path& path, const std::string& json);
};

}  // namespace frontend
