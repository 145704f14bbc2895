/*
 * Checks the pause switch by running short sequences of calls and comparing the raised events, the
 * flag and the audio listener's pause with expected values. One test walks a table of cases, each
 * on a restarted engine; the other nests a pause inside a resume and checks the order in which two
 * listeners hear of both.
 */
#include "frontend/core/pause_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/game_object.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::AudioListener;
using platform::engine::EngineFixture;
using platform::engine::GameObject;
using platform::engine::Ref;

using PauseStateTest = EngineFixture;

// One raised event as a listener saw it: (paused, byUser), and the listener pause at that moment.
struct Seen {
  bool paused;
  bool byUser;
  // Read inside the listener, so it also shows that the audio was set before the event was raised.
  bool audioPaused;
  friend bool operator==(const Seen&, const Seen&) = default;
};

// GoogleTest finds this by argument-dependent lookup and prints readable events when a comparison
// fails.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "(" << s.paused << "," << s.byUser << ", audio " << s.audioPaused << ")";
}

TEST_F(PauseStateTest, EventsAndAudioFollowEachSequence) {
  auto toggle = [] {
    // Each call makes a new component, so the second toggle goes through another instance and
    // still resumes: the state is static.
    Ref<PauseState> wiring = GameObject::Create("PauseButton")->AddComponent<PauseState>();
    wiring->Toggle();
  };
  struct Case {
    const char* name;
    std::vector<std::function<void()>> steps;
    std::vector<Seen> events;
    bool paused;
    bool audioPaused;
  };
  const Case cases[] = {
      {"pausing twice raises once, whatever the audio asks",
       {[] { PauseState::Pause(true); }, [] { PauseState::Pause(false); }},
       {{true, false, true}},
       true,
       true},
      {"a pause that keeps the sound, then a resume",
       {[] { PauseState::Pause(false); }, [] { PauseState::Resume(); }},
       {{true, false, false}, {false, true, false}},
       false,
       false},
      {"every resume un-pauses the listener, even with pauseAudio false",
       {[] { PauseState::Pause(true); }, [] { PauseState::SetPaused(false, false, false); }},
       {{true, false, true}, {false, false, false}},
       false,
       false},
      {"resuming while running changes nothing",
       {[] { PauseState::Resume(); }, [] { PauseState::SetPaused(false, true, false); }},
       {},
       false,
       false},
      {"toggle from running, then from paused",
       {toggle, toggle},
       {{true, true, true}, {false, true, false}},
       false,
       false},
      {"the scene-wiring resumes are the player's",
       {[] { PauseState::Pause(false); },
        [] { GameObject::Create("B")->AddComponent<PauseState>()->Unpause(); },
        [] { PauseState::Pause(true); },
        [] { GameObject::Create("C")->AddComponent<PauseState>()->Continue(); }},
       {{true, false, false}, {false, true, false}, {true, false, true}, {false, true, false}},
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each case a flag that starts false. The subscription has to follow it, because the
    // event lives in the engine and is replaced along with it.
    RestartEngine();
    std::vector<Seen> seen;
    base::Subscription s = PauseState::PauseChanged().Subscribe([&](bool paused, bool byUser) {
      seen.push_back({paused, byUser, AudioListener::pause()});
      EXPECT_EQ(PauseState::IsPaused(), paused) << "the flag is stored before the event";
    });
    for (const auto& step : c.steps) step();
    EXPECT_EQ(seen, c.events);
    EXPECT_EQ(PauseState::IsPaused(), c.paused);
    EXPECT_EQ(AudioListener::pause(), c.audioPaused);
  }
}

TEST_F(PauseStateTest, AListenerThatPausesAgainDuringAResumeRunsInsideIt) {
  // The hint queue re-pauses from its listener while a hint that needs a paused level shows.
  std::vector<std::string> log;
  base::Subscription first = PauseState::PauseChanged().Subscribe([&](bool paused, bool byUser) {
    log.push_back("first " + std::to_string(paused) + std::to_string(byUser));
    // Only a resume triggers the nested pause; on the pause event this listener just logs, so the
    // recursion ends after one level.
    if (!paused) PauseState::Pause(false);
  });
  base::Subscription second = PauseState::PauseChanged().Subscribe([&](bool paused, bool byUser) {
    log.push_back("second " + std::to_string(paused) + std::to_string(byUser));
  });
  PauseState::Pause(true);
  // Drops the lines of the set-up pause, so that only the resume is compared.
  log.clear();
  PauseState::Resume();
  // The digits are paused, then byUser: 01 is the resume, 10 the nested pause. The second listener
  // hears 10 before 01, so the last event a listener gets need not match the flag.
  const std::vector<std::string> expected = {"first 01", "first 10", "second 10", "second 01"};
  EXPECT_EQ(log, expected) << "the nested pause completes first; the outer raise goes on with "
                              "the value it started with";
  EXPECT_TRUE(PauseState::IsPaused());
  EXPECT_FALSE(AudioListener::pause()) << "the resume un-paused it and Pause(false) kept it so";
}

}  // namespace
}  // namespace frontend
