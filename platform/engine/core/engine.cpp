/*
 * Runs the game one frame at a time and keeps the registration of the one running engine. Step
 * advances the clocks, delivers what other threads and the application queued, and then runs
 * callbacks, coroutines, hooks, destruction and scene changes in a fixed order. Other threads
 * reach the engine through the inbox, which DrainInbox empties on the main thread. The constructor
 * registers the engine before building its parts; the destructor quits, clears the objects and
 * unregisters last. Lists of behaviours are walked by index up to a size read beforehand, because
 * callbacks may add to them.
 */
#include "platform/engine/core/engine.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "base/atomic_file.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/native_message_queue.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/engine/core/resources.h"

namespace platform::engine {
namespace {

// The application the desktop's secret service keeps the game's sealing keys under.
constexpr const char* kSecretServiceApplication = "deposits";

// The running engine and its thread. These two words and the mutex that guards posting are the
// only process-wide state: everything else belongs to the engine instance.
std::atomic<Engine*> g_current{nullptr};
// Not cleared when an engine goes, so readers also check that g_current is set.
std::atomic<std::thread::id> g_mainThread{};
// Held while posting, so the engine cannot unregister and die halfway through a post. Where both
// locks are needed, this one is taken before the inbox mutex; the reverse order could deadlock.
std::mutex g_registry;

// The same, for the engine's own thread to read in a few instructions (objects ask for the
// running engine thousands of times a frame): each engine gets a new number, the running one's
// is published (0 while none runs), and the thread that made it keeps the pair. A thread
// whose pair is not the published one takes the checked way.
std::atomic<uint64_t> g_runningNumber{0};
// Counts up and is not reset, so a pair left over from a destroyed engine cannot match a later
// one: the first engine has 1, the second 2, and a thread still holding 1 fails the comparison.
uint64_t g_lastNumber = 0;  // guarded by g_registry
struct OwnEngine {
  Engine* engine = nullptr;
  uint64_t number = 0;
};
thread_local OwnEngine t_own;

std::atomic<uint64_t> g_localsNumbers{0};

// After its engine is destroyed a thread still holds the old pointer. The comparison of numbers
// keeps that pointer from being returned.
Engine* OwnRunningEngine() noexcept {
  const OwnEngine& own = t_own;
  return own.number != 0 && own.number == g_runningNumber.load(std::memory_order_acquire)
             ? own.engine
             : nullptr;
}

}  // namespace

// Registers first, so Engine::current() already answers while the parts below are built. The
// refusal of a second engine is thrown outside the try block, so it does not clear the running
// engine's registration.
Engine::Engine(EngineConfig config) : config_(std::move(config)), coroutines_(*this) {
  {
    std::lock_guard<std::mutex> lock(g_registry);
    if (g_current.load() != nullptr) {
      throw std::logic_error("Engine: another engine is running; one engine exists at a time");
    }
    mainThread_ = std::this_thread::get_id();
    g_mainThread.store(mainThread_);
    g_current.store(this);
    t_own = {this, ++g_lastNumber};
    g_runningNumber.store(t_own.number);
  }
  try {
    hooks_.resize(static_cast<std::size_t>(FrameHook::Count));
    screen_.Resize(config_.screenWidth, config_.screenHeight);
    screen_.dpi = config_.screenDpi;
    app_.version = config_.version;
    app_.platform = config_.platform;
    random_.Seed(config_.seed);
    std::filesystem::path prefsPath;
    // Without a user root, prefsPath stays empty and no persistent folder is made.
    if (!config_.userRoot.empty()) {
      // The user root holds the saves and the login record: the owner's only.
      base::CreateOwnerOnlyDirectories(config_.userRoot / "persistent");
      app_.persistentDataPath = (config_.userRoot / "persistent").string();
      prefsPath = config_.userRoot / "prefs.json";
    }
    prefs_ = std::make_unique<PlayerPrefsStore>(prefsPath);
    base::SealingKeysOptions keys;
    keys.keyFolder = config_.keyFolder;
    if (config_.secretService) keys.secretServiceApplication = kSecretServiceApplication;
    sealingKeys_ = std::make_unique<base::SealingKeys>(std::move(keys));
    resources_ = std::make_unique<ResourceStore>(config_.dataRoot);
    // The kept scene and the prototypes are held apart from scenes_, so unloading the normal
    // scenes does not touch them.
    keptScene_ = std::unique_ptr<SceneRecord>(
        NewSceneRecord("DontDestroyOnLoad", -1, SceneRecord::Kind::Kept));
    prototypes_ = std::unique_ptr<SceneRecord>(
        NewSceneRecord("Prototypes", -1, SceneRecord::Kind::Prototypes));
    // An unnamed scene gives activeScene_ something to refer to before Boot.
    scenes_.emplace_back(NewSceneRecord("", -1, SceneRecord::Kind::Normal));
    activeScene_ = scenes_.back()->handle;
  } catch (...) {
    // The destructor does not run when a constructor throws, so the registration is undone here;
    // otherwise no other engine could start in this process.
    std::lock_guard<std::mutex> lock(g_registry);
    g_runningNumber.store(0);
    g_current.store(nullptr);
    throw;
  }
}

// Quit does nothing if the game has already quit. The engine stays registered until its contents
// are cleared, because destructors run here may still ask for the current engine.
Engine::~Engine() {
  Guard(nullptr, [&] { Quit(); });
  // What is left goes without callbacks: coroutine frames first (they may hold handles), then
  // the objects and the assets. By index: a frame's destructor may still make objects.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    const auto& components = objects_[i]->components_;
    for (std::size_t j = 0; j < components.size(); ++j) {
      if (auto* b = dynamic_cast<MonoBehaviour*>(components[j].get())) {
        // Walks a copy, since Stop removes the finished coroutine from the behaviour's own list.
        for (auto& state : std::vector(b->coroutines_)) coroutines_.Stop(state);
      }
    }
  }
  graveyard_.clear();
  componentGraveyard_.clear();
  objects_.clear();
  prefabs_.clear();
  assets_.clear();
  localsNumber_ = NextLocalsNumber();
  locals_.clear();
  std::lock_guard<std::mutex> lock(g_registry);
  g_runningNumber.store(0);
  g_current.store(nullptr);
}

uint64_t Engine::NextLocalsNumber() { return ++g_localsNumbers; }

// The thread that made the engine takes the short way. Any other case goes through the checks,
// which throw when no engine runs or the thread is the wrong one.
Engine& Engine::current() {
  if (Engine* own = OwnRunningEngine()) return *own;
  Engine* engine = g_current.load(std::memory_order_acquire);
  if (engine == nullptr) throw std::logic_error("platform::engine: no engine is running");
  if (std::this_thread::get_id() != g_mainThread.load(std::memory_order_acquire)) {
    throw std::logic_error(
        "platform::engine: called from a thread other than the engine's main thread (only "
        "NativeMessageQueue::Post, Engine::PostToMainThread and Debug::Log* are thread-safe)");
  }
  return *engine;
}

bool Engine::HasCurrent() { return CurrentOnThisThread() != nullptr; }

// Gives the same answer as current(), with null in place of an exception.
Engine* Engine::CurrentOnThisThread() noexcept {
  if (Engine* own = OwnRunningEngine()) return own;
  Engine* engine = g_current.load(std::memory_order_acquire);
  if (engine == nullptr) return nullptr;
  return std::this_thread::get_id() == g_mainThread.load(std::memory_order_acquire) ? engine
                                                                                    : nullptr;
}

// True means queued, not done: the action runs in the inbox step of a later Step, even when posted
// from the main thread.
bool Engine::PostToMainThread(std::function<void()> action) {
  std::lock_guard<std::mutex> lock(g_registry);
  Engine* engine = g_current.load();
  if (engine == nullptr) return false;
  std::lock_guard<std::mutex> inbox(engine->inbox_.mutex);
  engine->inbox_.actions.push_back(std::move(action));
  return true;
}

namespace detail {

// Thread-safe: raises the line on the main thread now, or queues it for the next frame.
void RouteLogLine(LogType type, const std::string& message) {
  // The main thread raises the line without taking g_registry. A handler may itself post to the
  // engine, which locks that mutex, and locking it twice on one thread would hang.
  if (std::this_thread::get_id() == g_mainThread.load(std::memory_order_acquire)) {
    if (Engine* engine = g_current.load(std::memory_order_acquire)) {
      engine->RaiseLog(type, message);
    }
    return;
  }
  std::lock_guard<std::mutex> lock(g_registry);
  if (Engine* engine = g_current.load()) engine->QueueOffThreadLog(type, message);
}

// Thread-safe: false when no engine runs or the queue refuses the message.
bool RouteNativeMessage(std::string objectName, std::string method, std::string text,
                        std::string* refusal) {
  std::lock_guard<std::mutex> lock(g_registry);
  Engine* engine = g_current.load();
  if (engine == nullptr) {
    *refusal = "no engine is running";
    return false;
  }
  if (!engine->PostNativeMessage(std::move(objectName), std::move(method), std::move(text))) {
    *refusal = "the queue is full or the text is too long";
    return false;
  }
  return true;
}

}  // namespace detail

// A text of exactly kMaxTextBytes is still accepted, and the message is refused once kMaxQueued
// are waiting.
bool Engine::PostNativeMessage(std::string objectName, std::string method, std::string text) {
  if (text.size() > NativeMessageQueue::kMaxTextBytes) return false;
  std::lock_guard<std::mutex> lock(inbox_.mutex);
  if (inbox_.messages.size() >= NativeMessageQueue::kMaxQueued) return false;
  inbox_.messages.push_back({std::move(objectName), std::move(method), std::move(text)});
  return true;
}

void Engine::QueueOffThreadLog(LogType type, std::string message) {
  std::lock_guard<std::mutex> lock(inbox_.mutex);
  inbox_.logs.emplace_back(type, std::move(message));
}

// Handlers run inside the caller's log call. The depth must come down on both ways out; if it
// stayed up after a throw, later lines would no longer be raised.
void Engine::RaiseLog(LogType type, const std::string& message) {
  if (logDepth_ > 0) return;  // a handler's own lines are not raised again
  ++logDepth_;
  try {
    app_.logMessageReceived.Raise(message, std::string(), type);
  } catch (...) {
    --logDepth_;
    return;  // a failing log handler must not take the caller down
  }
  --logDepth_;
}

// Call this from inside a catch block: the bare throw rethrows the exception being handled, and
// without one the program terminates.
void Engine::LogCurrentException(const Object* context) {
  const Ref<Object> ref(const_cast<Object*>(context));
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogException(e, ref);
  } catch (...) {
    Debug::Write(LogType::Exception, "unknown exception", ref);
  }
}

// An empty name means the first registered scene, index 0. With no scenes registered, 0 is not
// below the size 0, and the second check reports it.
void Engine::Boot(std::string_view firstScene) {
  int32_t index = 0;
  if (!firstScene.empty()) {
    index = BuildIndexOf(firstScene);
    if (index < 0) {
      Debug::LogError("Engine::Boot: no scene named '" + std::string(firstScene) + "'");
      return;
    }
  }
  if (index >= static_cast<int32_t>(sceneDefs_.size())) {
    Debug::LogError("Engine::Boot: no scene is registered");
    return;
  }
  BuildScene(index, LoadSceneMode::Single, nullptr);
  Sweep();
}

// Runs one frame and returns whether the game is still playing. Later steps rely on earlier ones:
// the clocks move before anything reads them, and scene changes come near the end, after the
// frame's update passes and hooks.
bool Engine::Step(double realDeltaSeconds) {
  if (!isPlaying_) return false;
  if (!(realDeltaSeconds >= 0.0)) realDeltaSeconds = 0.0;  // negative or NaN
  AdvanceClocks(realDeltaSeconds);                         // 1
  screen_.ApplyPending();
  DeliverApplicationMessages();                                                           // 2
  DrainInbox();                                                                           // 3
  input_.Apply(time_.realtimeSinceStartup, static_cast<float>(time_.unscaledDeltaTime));  // 4
  Guard(nullptr, [&] { frameHook(FrameHook::Input).Raise(); });
  StartPass();                                                         // 5
  FixedSteps();                                                        // 6
  Guard(nullptr, [&] { frameHook(FrameHook::EventSystem).Raise(); });  // 7
  // Repeated so that behaviours made by fixed steps or event handlers get Start before the first
  // Update.
  StartPass();                                                         // 8
  RunPass(update_, &MonoBehaviour::Update);                            // 9
  coroutines_.RunPass();                                               // 10
  Guard(nullptr, [&] { frameHook(FrameHook::WebRequests).Raise(); });
  RunPass(lateUpdate_, &MonoBehaviour::LateUpdate);                 // 11
  Sweep();                                                          // 12
  Guard(nullptr, [&] { frameHook(FrameHook::UiLayout).Raise(); });  // 13
  Guard(nullptr, [&] { frameHook(FrameHook::Render).Raise(); });    // 14
  coroutines_.RunEndOfFrameWaits();                                 // 15
  DueDelayedDestroys();                                             // 16
  Sweep();
  ProcessSceneRequests();  // 17
  resources_->CompleteAsyncLoads();
  Sweep();
  // Changes made during the frame are written together here, so many of them cost one save.
  if (prefs_->dirty()) prefs_->Save();  // 18
  if (app_.quitRequested) Quit();
  return isPlaying_;
}

void Engine::StepFrames(int32_t frames, double dt) {
  for (int32_t i = 0; i < frames && Step(dt); ++i) {
  }
}

void Engine::StepSeconds(double seconds, double dt) {
  if (!(dt > 0.0)) return;
  // Rounds up to whole frames: 1 second at 0.4 a step gives 2.5, so 3 frames. The small
  // subtraction absorbs rounding error, so a quotient of 60.0000000001 gives 60 frames and not 61.
  const auto frames = static_cast<int64_t>(std::ceil(seconds / dt - 1e-9));
  for (int64_t i = 0; i < frames && Step(dt); ++i) {
  }
}

void Engine::RunRealTime() {
  std::shared_ptr<IClock> clock = config_.clock;
  if (!clock) clock = std::make_shared<SteadyClock>();
  double last = clock->Now();
  while (isPlaying_) {
    const double now = clock->Now();
    if (!Step(now - last)) break;
    last = now;
    const int32_t fps = app_.targetFrameRate > 0 ? app_.targetFrameRate : 60;
    // Sleeps until a time counted from the frame's start, so the work done in Step is part of the
    // interval. At 60 frames a second, a frame begun at 10.0 waits until about 10.0167.
    clock->SleepUntil(now + 1.0 / fps);
  }
}

// Just queues the change for the next Step; app_.focused follows on delivery. Repeated values are
// dropped, but losing and regaining focus between two frames delivers both.
void Engine::SetApplicationFocus(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  appMessages_.emplace_back(AppMessage::Focus, focused);
}

void Engine::SetApplicationPause(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  appMessages_.emplace_back(AppMessage::Pause, paused);
}

void Engine::AdvanceClocks(double realDelta) {
  TimeState& t = time_;
  t.frameCount += 1;
  t.unscaledDeltaTime = realDelta;
  // The cap applies before the scale and to scaled time alone. With a cap of 0.1 and a scale of
  // 0.5, a real delta of 0.5 moves time by 0.05 and unscaledTime by the full 0.5.
  t.deltaTime = std::min(realDelta, t.maximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += realDelta;
  t.realtimeSinceStartup += realDelta;
  // The first frame sets the average; later ones move it a fifth of the way. From 0.02, a delta of
  // 0.03 gives 0.016 + 0.006 = 0.022.
  t.smoothDeltaTime = t.frameCount == 1 ? t.deltaTime : t.smoothDeltaTime * 0.8 + t.deltaTime * 0.2;
}

void Engine::DeliverApplicationMessages() {
  // Taken out first, so a change queued by a handler waits for the next frame and does not disturb
  // this loop.
  const auto messages = std::move(appMessages_);
  appMessages_.clear();
  for (const auto& message : messages) {
    const AppMessage kind = message.first;
    const bool value = message.second;
    std::vector<MonoBehaviour*>& list =
        kind == AppMessage::Focus ? focusListeners_ : pauseListeners_;
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
      MonoBehaviour* b = list[i];
      const GameObject* go = b->gameObject_;
      if (!b->awakened_ || !b->life_->alive || go == nullptr || !go->activeInHierarchy_) continue;
      if (kind == AppMessage::Focus) {
        Guard(b, [&] { b->OnApplicationFocus(value); });
      } else {
        Guard(b, [&] { b->OnApplicationPause(value); });
      }
    }
    if (kind == AppMessage::Focus) {
      // Set after the behaviours were told and before focusChanged, so OnApplicationFocus still
      // finds the old value here.
      app_.focused = value;
      Guard(nullptr, [&] { app_.focusChanged.Raise(value); });
    } else if (value && prefs_->unsaved()) {
      prefs_->Save();  // the application may not come back
    }
  }
}

// The lock covers just the swaps. An action may post again, which takes the same mutex, and what
// it posts waits for the next frame. Messages go first, then actions, then log lines, whatever
// order they arrived in.
void Engine::DrainInbox() {
  std::deque<NativeMessage> messages;
  std::vector<std::function<void()>> actions;
  std::vector<std::pair<LogType, std::string>> logs;
  {
    std::lock_guard<std::mutex> lock(inbox_.mutex);
    messages.swap(inbox_.messages);
    actions.swap(inbox_.actions);
    logs.swap(inbox_.logs);
  }
  for (const NativeMessage& m : messages) DeliverNativeMessage(m);
  for (auto& action : actions) Guard(nullptr, action);
  for (const auto& [type, text] : logs) RaiseLog(type, text);
}

// Asked right before each callback of a pass, so a behaviour disabled or marked by an earlier
// callback in that pass is left out.
bool Engine::IsEligible(const MonoBehaviour& b) const {
  const GameObject* go = b.gameObject_;
  return b.started_ && !b.marked_ && b.enabled() && go != nullptr && !go->marked_ &&
         go->activeInHierarchy_ && b.life_->alive;
}

// The list may grow during the pass but must not shrink, since the count is read once. Access by
// index stays valid when growth moves the storage.
void Engine::RunPass(std::vector<MonoBehaviour*>& list, void (MonoBehaviour::*callback)()) {
  const std::size_t n = list.size();  // what the pass adds waits for the next one
  for (std::size_t i = 0; i < n; ++i) {
    MonoBehaviour* b = list[i];
    if (!IsEligible(*b)) continue;
    Guard(b, [&] { (b->*callback)(); });
  }
}

// Starts the waiting behaviours that are ready and keeps the inactive ones. With A, B and C
// waiting, B disabled and A's Start waking D, the list ends as B, D. startBatch_ is empty again on
// leaving, which the first swap relies on.
void Engine::StartPass() {
  // The batch and the list trade places, so that neither grows from nothing each frame.
  std::vector<MonoBehaviour*>& batch = startBatch_;
  batch.swap(pendingStart_);
  std::size_t waiting = 0;  // those kept for a later pass, moved to the front of the batch
  for (std::size_t i = 0; i < batch.size(); ++i) {
    MonoBehaviour* b = batch[i];
    const GameObject* go = b->gameObject_;
    if (!b->life_->alive || b->marked_ || go == nullptr || go->marked_) continue;  // never starts
    if (!b->enabled() || !go->activeInHierarchy_) {
      batch[waiting++] = b;
      continue;
    }
    // Set even when there is no Start to call, and before calling it, because IsEligible withholds
    // updates until this is true.
    b->started_ = true;
    if ((b->callbackMask_ & kCallbackStart) != 0) Guard(b, [&] { b->Start(); });
  }
  batch.resize(waiting);
  batch.insert(batch.end(), pendingStart_.begin(), pendingStart_.end());  // woken by Start
  pendingStart_.clear();
  pendingStart_.swap(batch);
}

// Spends the frame's scaled time in whole steps and carries the rest over: with a step of 0.02 and
// a delta of 0.05, two steps run and 0.01 remains. Whole ticks keep rounding errors from piling up
// in the remainder, and the minimum of one tick lets the loop end even if the step is set to zero.
void Engine::FixedSteps() {
  TimeState& t = time_;
  // Read each round: a FixedUpdate may change the step.
  const auto stepTicks = [&t] { return std::max<int64_t>(TimeTicks(t.fixedDeltaTime), 1); };
  t.fixedAccumulatorTicks += TimeTicks(t.deltaTime);
  while (t.fixedAccumulatorTicks >= stepTicks()) {
    t.fixedAccumulatorTicks -= stepTicks();
    t.fixedTime += t.fixedDeltaTime;
    // Suspend reads this flag to count a scaled wait from fixedTime instead of time.
    t.inFixedStep = true;
    RunPass(fixedUpdate_, &MonoBehaviour::FixedUpdate);
    coroutines_.RunFixedUpdateWaits();
    t.inFixedStep = false;
  }
}

// Delays run on scaled time, so they stand still at time scale 0. The list is split and put back
// before MarkForDestroy is called.
void Engine::DueDelayedDestroys() {
  if (delayed_.empty()) return;
  std::vector<DelayedDestroy> later;
  std::vector<Ref<Object>> due;
  for (auto& d : delayed_) {
    if (time_.time >= d.due) {
      due.push_back(std::move(d.object));
    } else {
      later.push_back(std::move(d));
    }
  }
  delayed_.swap(later);
  for (const auto& object : due) MarkForDestroy(object, 0.0f);
}

void Engine::Quit() {
  if (quitDone_) return;
  // Set before the callbacks, so a quit asked for from inside one of them returns at once.
  quitDone_ = true;
  const std::size_t n = quitListeners_.size();
  for (std::size_t i = 0; i < n; ++i) {
    MonoBehaviour* b = quitListeners_[i];
    const GameObject* go = b->gameObject_;
    if (!b->awakened_ || !b->life_->alive || go == nullptr || !go->activeInHierarchy_) continue;
    Guard(b, [&] { b->OnApplicationQuit(); });
  }
  Guard(nullptr, [&] { app_.quitting.Raise(); });
  while (!scenes_.empty()) UnloadScene(*scenes_.front());
  UnloadScene(*keptScene_);
  FlushGraveyard();
  // Saved after the quit callbacks and the unloading, so values written there are kept too.
  if (prefs_->unsaved()) prefs_->Save();
  isPlaying_ = false;
}

}  // namespace platform::engine
