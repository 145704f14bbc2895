/*
 * Drives the editor through its public methods and form fields, with widgets built in code instead
 * of a scene, and checks the drawn frame, the files on disk and the message box. The save and load
 * test needs a running level because a new preview is taken from it; the frame test does without
 * one, and the last test uses only the data's JSON reading. Form values reach a file by way of the
 * data, so the tests set inputs, call Save or Load, and then look at the data, the disk or the
 * message.
 */
#include "frontend/level/replay_frame_editor.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/core/game_object.h"
#include "testing/level_fixture/level_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

class ReplayFrameEditorTest : public LevelFixture {
 protected:
  // Wires just the widgets these tests touch; the toggles, the level camera and the preview image
  // stay unset. A null level leaves levelScript empty, which is enough for drawing the frame.
  Ref<ReplayFrameEditor> MakeEditor(LevelScript* level) {
    Ref<GameObject> go = GameObject::Create("FrameEditor");
    Ref<ReplayFrameEditor> editor = go->AddComponent<ReplayFrameEditor>();
    if (level != nullptr) editor->levelScript = Ref<LevelScript>(level);
    const auto input = [](const char* name) {
      return GameObject::Create(name)->AddComponent<InputField>();
    };
    editor->fileNameInput = input("FileName");
    editor->rangeStartInput = input("RangeStart");
    editor->rangeEndInput = input("RangeEnd");
    editor->zoomSlider = GameObject::Create("Zoom")->AddComponent<Slider>();
    editor->zoomSlider->SetMaxValue(4.0f);
    editor->speedSlider = GameObject::Create("Speed")->AddComponent<Slider>();
    editor->speedSlider->SetMaxValue(8.0f);
    editor->messagePanel = GameObject::Create("Message");
    // Starts hidden, so that an active panel later proves that a message was shown.
    editor->messagePanel->SetActive(false);
    editor->messageText = GameObject::Create("MessageText")->AddComponent<Text>();
    editor->confirmButton = GameObject::Create("Confirm")->AddComponent<Button>();
    editor->confirmButtonObject = editor->confirmButton->gameObject();
    return editor;
  }
};

TEST_F(ReplayFrameEditorTest, TheFrameIsThePreviewCamerasViewAtItsZoomAndCentre) {
  Ref<ReplayFrameEditor> editor = MakeEditor(nullptr);
  editor->zoomSlider->SetValue(2.0f);
  editor->centre = {10.0f, -5.0f};
  // No line renderers were assigned above, so the editor has to supply them itself by the end of
  // this frame.
  StepFrames(1);
  // Each corner is half the view times the zoom, plus the centre: the right edge is 59.997372 * 2
  // + 10 = 129.994744 and the top is 33.75 * 2 - 5 = 62.5. The corners run counter-clockwise from
  // the bottom left, and the loop flag closes the last side.
  const std::vector<Vector3> expected = {{-59.997372f * 2 + 10, -33.75f * 2 - 5, -10},
                                         {59.997372f * 2 + 10, -33.75f * 2 - 5, -10},
                                         {59.997372f * 2 + 10, 33.75f * 2 - 5, -10},
                                         {-59.997372f * 2 + 10, 33.75f * 2 - 5, -10}};
  ASSERT_EQ(editor->frameLine->positionCount(), 4);
  EXPECT_TRUE(editor->frameLine->loop);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(editor->frameLine->GetPosition(i), expected[i]) << i;
  // The cross keeps its size whatever the zoom: its arms reach 2 from the centre, so the left end
  // is 10 - 2 = 8 and the upper end is -5 + 2 = -3.
  EXPECT_EQ(editor->crossLineH->GetPosition(0), Vector3(8, -5, -10));
  EXPECT_EQ(editor->crossLineV->GetPosition(1), Vector3(10, -3, -10));
}

TEST_F(ReplayFrameEditorTest, ANewPreviewSavesAndLoadsUnderABareName) {
  LaunchRecording(StandardRecording());
  LevelScript& level = WaitForLevel();
  StepToTick(level, 40);
  Ref<ReplayFrameEditor> editor = MakeEditor(&level);
  editor->NewFromLevel();
  ASSERT_TRUE(editor->data);
  EXPECT_EQ(editor->data->rangeStart, 0);
  EXPECT_EQ(editor->data->rangeEnd, 40);
  EXPECT_EQ(editor->data->zoom, 1.0f);
  EXPECT_EQ(editor->data->speed, 1.0f);
  ASSERT_FALSE(editor->data->empty());
  EXPECT_EQ(editor->rangeEndInput->text(), "40");

  editor->rangeStartInput->SetText("12");
  editor->fileNameInput->SetText("opening-1");
  editor->Save();
  const std::filesystem::path file = ReplayFrameEditor::Folder() / "opening-1.preview.json";
  ASSERT_TRUE(std::filesystem::exists(file));
  // Changed in memory only, so the 12 read back below must come from the file.
  editor->data->rangeStart = 0;
  editor->Load();
  EXPECT_EQ(editor->data->rangeStart, 12);
  EXPECT_EQ(editor->data->replay->recording->Commands.size(),
            level.Query().Recording()->Commands.size());

  // Saving again asks; the file asked about is written, whatever the name field says by then.
  editor->rangeStartInput->SetText("20");
  editor->Save();
  EXPECT_TRUE(editor->messagePanel->activeSelf());
  EXPECT_TRUE(editor->confirmButtonObject->activeSelf());
  editor->fileNameInput->SetText("elsewhere");
  editor->confirmButton->onClick.Invoke();
  EXPECT_FALSE(editor->messagePanel->activeSelf());
  EXPECT_FALSE(std::filesystem::exists(ReplayFrameEditor::Folder() / "elsewhere.preview.json"));
  editor->fileNameInput->SetText("opening-1");
  editor->Load();
  EXPECT_EQ(editor->data->rangeStart, 20);

  // Names that could leave the folder, and ticks that are not numbers, are refused in words.
  for (const char* name : {"../escape", "a/b", "", "dot.name"}) {
    editor->fileNameInput->SetText(name);
    // Hidden again for each name; otherwise the message of the name before would satisfy the
    // check.
    editor->messagePanel->SetActive(false);
    editor->Save();
    EXPECT_TRUE(editor->messagePanel->activeSelf()) << name;
    // A refusal leaves nothing to confirm, unlike the overwrite question above.
    EXPECT_FALSE(editor->confirmButtonObject->activeSelf()) << name;
  }
  editor->fileNameInput->SetText("opening-2");
  // Starts with a valid number on purpose: a reader that stopped at the letter would accept 12 and
  // write the file.
  editor->rangeEndInput->SetText("12a");
  editor->Save();
  EXPECT_NE(editor->messageText->text().find("12a"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(ReplayFrameEditor::Folder() / "opening-2.preview.json"));
  // A missing file is reported.
  editor->Load();
  EXPECT_NE(editor->messageText->text().find("opening-2"), std::string::npos);
}

TEST_F(ReplayFrameEditorTest, ADamagedPreviewTextChangesNothing) {
  ReplayPreviewData data;
  data.rangeEnd = 7;
  // The texts fail at different depths: a wrong top-level type, a wrong field type, a centre with
  // one coordinate, an incomplete recording and an object that is never closed. The 7 must survive
  // each one, which shows that a failed read leaves the range end alone.
  for (const char* text : {"[1]", R"({"rangeEnd": "x"})", R"({"centre": [1]})",
                           R"({"replay": {"recording": {}, "replayTick": 1}})", "{"}) {
    EXPECT_THROW(data.FillFromJson(text), ReplayPreviewDataException) << text;
    EXPECT_EQ(data.rangeEnd, 7) << text;
  }
  // Leaving fields out is no error, so a text may name just the values it sets.
  data.FillFromJson(R"({"rangeEnd": 9, "speed": 2.5})");
  EXPECT_EQ(data.rangeEnd, 9);
  EXPECT_EQ(data.speed, 2.5f);
}

}  // namespace
}  // namespace frontend
