// The automation channel in a real window (under Xvfb in scripts/test; skipped without a
// display): a test process's click on a label reaches its button through SDL's events, a wait
// answers with the frame that shows its text (or that has held still) or says what it waited for,
// bad lines are answered with their error, and the socket is made only where nothing else lies.
#include "platform/engine/sdl/automation_server.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine/core/input.h"
#include "platform/engine/core/time.h"
#include "platform/engine/sdl/sdl_input.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace platform::engine::sdl {
namespace {

class KeyWatcher : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(KeyWatcher);
  int escapes = 0;

 protected:
  void Update() override {
    if (Input::GetKeyDown(KeyCode::Escape)) ++escapes;
  }
};

// Slides its object right by 5 pixels a frame while it has frames left; with `jiggle`, right and
// back again by turns.
class Slider : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(Slider);
  int framesLeft = 0;
  bool jiggle = false;

 protected:
  void Update() override {
    if (framesLeft <= 0) return;
    const Ref<RectTransform> rect = transform().As<RectTransform>();
    const float step = jiggle && framesLeft % 2 == 0 ? -5.0f : 5.0f;
    rect->SetAnchoredPosition(rect->anchoredPosition() + Vector2{step, 0});
    --framesLeft;
  }
};

// Makes each frame last at least `seconds` of real time, as a loaded machine does.
class SlowFrames : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(SlowFrames);
  double seconds = 0.0;

 protected:
  void Update() override { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
};

class AutomationServerTest : public EngineFixture {
 protected:
  void SetUp() override {
    std::string why;
    if (!DisplayAvailable(&why)) {
      if (std::getenv("DEPOSITS_REQUIRE_DISPLAY") != nullptr) FAIL() << why;
      GTEST_SKIP() << why << " (scripts/test runs these under Xvfb)";
    }
    SdlSettings settings;
    settings.renderDriver = "software";
    settings.vsync = false;
    WindowOptions options = WindowOptions::From(settings);
    options.width = 640;
    options.height = 480;
    player_ = std::make_unique<Player>(engine(), settings, options);
    socket_ = root() / "game.sock";
    server_ = std::make_unique<AutomationServer>(*player_, socket_);
    player_->SetHook(server_.get());
    CanvasFixture::MakeEventSystem();
    const Ref<Canvas> canvas = CanvasFixture::MakeCanvas();
    const Ref<Image> box = CanvasFixture::AddBox(canvas, "Play", {100, 100, 200, 80});
    button_ = box->gameObject()->AddComponent<Button>();
    button_->onClick.AddListener([this] { ++clicks_; });
    const Ref<GameObject> label = GameObject::CreateWithRectTransform("Label");
    label->transform()->SetParent(box->transform(), false);
    label->AddComponent<Text>()->SetText("Play");
    label->transform().As<RectTransform>()->SetAnchorMin({0, 0});
    label->transform().As<RectTransform>()->SetAnchorMax({1, 1});
    label->transform().As<RectTransform>()->SetSizeDelta({0, 0});
    Connect();
  }
  void TearDown() override {
    if (client_ >= 0) ::close(client_);
    if (player_) player_->SetHook(nullptr);
    server_.reset();
    player_.reset();
  }

  void Connect() {
    client_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::connect(client_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0)
        << std::strerror(errno);
  }
  void SendLine(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(::send(client_, text.data(), text.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(text.size()));
  }
  // Frames until a reply line comes (at most 20 s of them: the server's waits count real time,
  // and a still frame takes next to none).
  base::ScreenReply Reply() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      if (const auto end = pending_.find('\n'); end != std::string::npos) {
        const std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return base::ScreenReply::FromJson(line);
      }
      player_->Frame(kFrame);
      pollfd p{client_, POLLIN, 0};
      while (::poll(&p, 1, 0) > 0) {
        char buffer[65536];
        const ssize_t n = ::recv(client_, buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        pending_.append(buffer, static_cast<std::size_t>(n));
      }
    }
    ADD_FAILURE() << "no reply within 20 s";
    return {};
  }
  base::ScreenReply Ask(const base::ScreenCommand& c) {
    SendLine(c.ToJson());
    return Reply();
  }

  std::unique_ptr<Player> player_;
  std::unique_ptr<AutomationServer> server_;
  std::filesystem::path socket_;
  int client_ = -1;
  std::string pending_;
  Ref<Button> button_;
  int clicks_ = 0;
};

TEST_F(AutomationServerTest, AClickOnALabelFoundOnScreenPressesItsButton) {
  // Only its owner may drive the game.
  struct stat info {};
  ASSERT_EQ(::stat(socket_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  base::ScreenCommand wait;
  wait.op = base::ScreenCommand::Op::Wait;
  wait.text = "Play";
  wait.reachable = true;
  const base::ScreenReply shown = Ask(wait);
  ASSERT_TRUE(shown.ok) << shown.error;
  ASSERT_TRUE(shown.record);
  const base::ScreenElement* play = shown.record->FindText("Play");
  ASSERT_NE(play, nullptr);
  // Canvas y 100..180 from the bottom of 480 is window y 300..380.
  EXPECT_TRUE(play->rect.Encloses(play->visible));
  EXPECT_NEAR(play->rect.y, 300.0f, 0.5f);

  const base::ScreenReply clicked =
      Ask(base::ScreenCommand::Click(play->visible.CentreX(), play->visible.CentreY()));
  EXPECT_TRUE(clicked.ok) << clicked.error;
  EXPECT_EQ(clicks_, 1);
  // A click beside it presses nothing.
  EXPECT_TRUE(Ask(base::ScreenCommand::Click(20, 20)).ok);
  EXPECT_EQ(clicks_, 1);
}

TEST_F(AutomationServerTest, AKeyGoesThroughTheWindowsEvents) {
  const Ref<KeyWatcher> watcher = GameObject::Create("Keys")->AddComponent<KeyWatcher>();
  base::ScreenCommand key;
  key.op = base::ScreenCommand::Op::Key;
  key.key = "Escape";
  EXPECT_TRUE(Ask(key).ok);
  EXPECT_EQ(watcher->escapes, 1);
  key.key = "NoSuchKey";
  const base::ScreenReply unknown = Ask(key);
  EXPECT_FALSE(unknown.ok);
  EXPECT_NE(unknown.error.find("NoSuchKey"), std::string::npos);
  for (const char* name : {"X", "Space", "Return", "UpArrow", "F5", "Alpha1"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(SdlKeyForName(name));
  }
}

TEST_F(AutomationServerTest, AWaitThatIsNotMetSaysWhatItWaitedFor) {
  base::ScreenCommand wait;
  wait.op = base::ScreenCommand::Op::Wait;
  wait.text = "Quit";
  wait.seconds = 0.2;
  const base::ScreenReply reply = Ask(wait);
  EXPECT_FALSE(reply.ok);
  EXPECT_NE(reply.error.find("\"Quit\""), std::string::npos) << reply.error;
  ASSERT_TRUE(reply.record);
  EXPECT_NE(reply.record->FindText("Play"), nullptr);
}

// A wait for stillness answers once a frame shows the texts where the frame its frames before
// did: at once on a still screen, only after the last move on a moving one, with that frame.
TEST_F(AutomationServerTest, AWaitForStillnessAnswersOnceTheTextsHaveKeptTheirPlaces) {
  base::ScreenCommand still;
  still.op = base::ScreenCommand::Op::Wait;
  still.still = 5;
  const base::ScreenReply first = Ask(still);
  ASSERT_TRUE(first.ok) << first.error;
  const base::ScreenReply again = Ask(still);
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_GE(again.frame - first.frame, 5);
  EXPECT_LE(again.frame - first.frame, 8);

  const Ref<Slider> slider = button_->gameObject()->AddComponent<Slider>();
  slider->framesLeft = 20;
  const base::ScreenReply moved = Ask(still);
  ASSERT_TRUE(moved.ok) << moved.error;
  EXPECT_EQ(slider->framesLeft, 0) << "answered while the label still moved";
  EXPECT_GE(moved.frame - again.frame, 20 + 5);
  ASSERT_TRUE(moved.record);
  const base::ScreenElement* play = moved.record->FindText("Play");
  ASSERT_NE(play, nullptr);
  EXPECT_NEAR(play->rect.x, 100.0f + 20 * 5, 0.5f);

  // A screen that never holds still answers when its time is up, saying what it waited for and
  // what kept changing: the label, in one place and then in another.
  slider->jiggle = true;
  slider->framesLeft = 1000000;
  still.seconds = 0.3;
  const base::ScreenReply moving = Ask(still);
  EXPECT_FALSE(moving.ok);
  EXPECT_NE(moving.error.find("still for 5 frames"), std::string::npos) << moving.error;
  EXPECT_NE(moving.error.find("came to show \"Play\" at "), std::string::npos) << moving.error;
  EXPECT_NE(moving.error.find("in place of \"Play\" at "), std::string::npos) << moving.error;
  EXPECT_TRUE(moving.record);
  // A stillness longer than the frames its time draws says so.
  base::ScreenCommand longer = still;
  longer.still = 1000;
  longer.seconds = 0.05;
  const base::ScreenReply slow = Ask(longer);
  EXPECT_FALSE(slow.ok);
  EXPECT_NE(slow.error.find("frames were drawn"), std::string::npos) << slow.error;
  // It compares a frame with the one its frames before, not each frame between: a label back in
  // its place every other frame holds still for an even number of frames.
  still.still = 4;
  EXPECT_TRUE(Ask(still).ok);
}

// Frames too slow for the stillness's count in the wait's time: a screen that shows the same over
// as long as those frames would take at ten a second holds still; one that moves does not.
TEST_F(AutomationServerTest, OnSlowFramesAStillScreenHoldsStillForTheTimeOfItsFrames) {
  const Ref<SlowFrames> slow = button_->gameObject()->AddComponent<SlowFrames>();
  slow->seconds = 0.25;
  base::ScreenCommand still;
  still.op = base::ScreenCommand::Op::Wait;
  still.still = 10;  // eleven frames take 2.75 s at least
  still.seconds = 2.5;
  const base::ScreenReply first = Ask(still);
  ASSERT_TRUE(first.ok) << first.error;
  const base::ScreenReply again = Ask(still);
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_GE(again.frame - first.frame, 2);

  const Ref<Slider> slider = button_->gameObject()->AddComponent<Slider>();
  slider->framesLeft = 1000000;
  const base::ScreenReply moving = Ask(still);
  EXPECT_FALSE(moving.ok);
  EXPECT_NE(moving.error.find("frames were drawn, and it came to show \"Play\" at "),
            std::string::npos)
      << moving.error;
}

// A pace makes each frame's step of game time that many real frames' worth, until a pace of 1.
TEST_F(AutomationServerTest, APaceRunsTheGamesTimeFasterUntilThePaceOfOne) {
  base::ScreenCommand pace;
  pace.op = base::ScreenCommand::Op::Pace;
  pace.rate = 4;
  ASSERT_TRUE(Ask(pace).ok);
  base::ScreenCommand frames;
  frames.op = base::ScreenCommand::Op::Frames;
  frames.frames = 2;
  ASSERT_TRUE(Ask(frames).ok);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 4 * kFrame, 1e-6);
  pace.rate = 1;
  ASSERT_TRUE(Ask(pace).ok);
  ASSERT_TRUE(Ask(frames).ok);
  EXPECT_NEAR(Time::unscaledDeltaTime(), kFrame, 1e-6);
}

// A record asked with its views names what the scene holds; a plain look does not walk it.
TEST_F(AutomationServerTest, ARecordAskedWithItsViewsNamesTheScenesComponents) {
  base::ScreenCommand look;
  look.op = base::ScreenCommand::Op::Record;
  const base::ScreenReply plain = Ask(look);
  ASSERT_TRUE(plain.ok && plain.record) << plain.error;
  EXPECT_TRUE(plain.record->views.empty());
  look.views = true;
  const base::ScreenReply full = Ask(look);
  ASSERT_TRUE(full.ok && full.record) << full.error;
  EXPECT_NE(full.record->FindText("Play"), nullptr);
  EXPECT_EQ(std::ranges::count(full.record->views, "Button"), 1);
  EXPECT_EQ(std::ranges::count(full.record->views, "Text"), 1);
}

TEST_F(AutomationServerTest, ABadLineIsAnsweredAndTheNextOneRuns) {
  SendLine("{\"op\":\"jump\"}");
  const base::ScreenReply bad = Reply();
  EXPECT_FALSE(bad.ok);
  EXPECT_NE(bad.error.find("unknown op"), std::string::npos);
  base::ScreenCommand frames;
  frames.op = base::ScreenCommand::Op::Frames;
  frames.frames = 3;
  EXPECT_TRUE(Ask(frames).ok);
  // A screenshot is the window's pixels, scaled as asked.
  base::ScreenCommand shot;
  shot.op = base::ScreenCommand::Op::Shot;
  shot.path = (root() / "shot.png").string();
  shot.scale = 0.5f;
  EXPECT_TRUE(Ask(shot).ok);
  std::ifstream png(shot.path, std::ios::binary);
  EXPECT_TRUE(png.good());
}

TEST_F(AutomationServerTest, ASocketIsMadeOnlyWhereNoOtherFileLies) {
  const std::filesystem::path file = root() / "notes.txt";
  std::ofstream(file) << "kept";
  EXPECT_THROW(AutomationServer(*player_, file), std::runtime_error);
  std::ifstream kept(file);
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "kept");
  EXPECT_THROW(AutomationServer(*player_, root() / std::string(200, 'a')), std::runtime_error);
}

}  // namespace
}  // namespace platform::engine::sdl
