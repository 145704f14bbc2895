/*
 * Starts a game as a child process and plays it for a test: commands go out as JSON lines over a
 * Unix socket, and the screen record in an answer becomes last_, which later lookups and failure
 * messages read. Public actions number themselves with Step, go through Send (input by way of
 * Input) and end in Fail, which throws ScreenDriverError, when the answer is not what the step
 * needs. pid_ and fd_ tell whether the game still runs and can still be reached; -1 means gone.
 * Nothing is locked, so a driver belongs to one thread.
 */
#include "testing/screen_driver/screen_driver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "testing/source_tree/source_tree.h"

extern char** environ;

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;
using Op = base::ScreenCommand::Op;

}  // namespace

// An empty variable counts as unset, so the shots do not land in the current folder by accident.
std::filesystem::path ShotsRoot() {
  if (const char* dir = std::getenv("DEPOSITS_SDL_SHOTS"); dir != nullptr && *dir != '\0') {
    return dir;
  }
  return SourcePath("build/shots");
}

namespace {

// The process id keeps processes running at the same time apart and the counter keeps calls within
// one process apart: process 4711 gets "4711-0", then "4711-1".
std::string Unique() {
  static std::atomic<int> counter{0};
  return std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// A step's name as a file name: letters, digits and dashes, not too long.
std::string FileName(std::string_view what) {
  // A run of other characters becomes one dash, and dashes at either end are dropped: "007 click
  // Log in!" gives "007-click-Log-in". Different names can thus give the same file name; the step
  // number in front is what keeps a run's shots apart.
  std::string out;
  for (const char c : what) {
    // std::isalnum is undefined for negative values, which a plain char holds for bytes above 127
    // where char is signed.
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) != 0) {
      out += c;
    } else if (!out.empty() && out.back() != '-') {
      out += '-';
    }
    if (out.size() >= 48) break;
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  // A name without a letter or digit would leave nothing, and so a file called just ".png".
  return out.empty() ? "step" : out;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string Seconds(double s) {
  std::ostringstream out;
  out << s << " s";
  return out.str();
}

// The top-most element at the point, and its text or path.
std::string WhatIsAt(const base::ScreenRecord& record, float x, float y) {
  // Walks the list backwards, since a later element lies over an earlier one; the first hit is the
  // one on top.
  for (auto it = record.elements.rbegin(); it != record.elements.rend(); ++it) {
    if (!it->visible.Contains(x, y)) continue;
    std::string what = it->path;
    if (it->text) what += " (" + Quoted(it->text->value) + ")";
    return what;
  }
  return "nothing";
}

// Xvfb's path, "" when it is not installed.
std::string XvfbProgram() {
  const char* path = std::getenv("PATH");
  // Without a PATH only /usr/bin is searched.
  std::istringstream folders(path != nullptr ? path : "/usr/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (!folder.empty() && ::access((folder + "/Xvfb").c_str(), X_OK) == 0) return folder + "/Xvfb";
  }
  return {};
}

// Turns waitpid's raw value into one number as a shell does: exit code 3 stays 3, and a death by
// SIGKILL (9) becomes 137. -1 stands for neither.
int StatusOf(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

// What the kernel says of a process's main thread: its state, its processor time and the pages it
// had to read back from the disk (/proc/<pid>/task/<pid>/stat); `known` is false without one.
struct ThreadUse {
  bool known = false;
  char state = '?';
  double cpuSeconds = 0.0;
  int64_t pagesRead = 0;
};

// Reads the figures once; a caller compares two readings. An absent process, or a line that does
// not parse, gives known == false instead of an error, because this only adds detail to a failure
// message.
ThreadUse UseOf(pid_t pid) {
  ThreadUse use;
  if (pid <= 0) return use;
  const std::string id = std::to_string(pid);
  std::ifstream in("/proc/" + id + "/task/" + id + "/stat");
  std::string line;
  if (!std::getline(in, line)) return use;
  // The name, in parentheses, may hold spaces: the fields count from its end.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return use;
  std::istringstream fields(line.substr(close + 1));
  // field[0] is the third field of the stat line, the state, so field[i] is field i + 3: field[9]
  // is the count of major page faults (12), field[11] and field[12] the user and system time (14
  // and 15). Reading more fields means enlarging this array.
  std::string field[13];
  for (std::string& f : field) fields >> f;
  if (!fields) return use;
  const double ticks = static_cast<double>(::sysconf(_SC_CLK_TCK));
  use.known = !field[0].empty() && ticks > 0;
  use.state = use.known ? field[0][0] : '?';
  use.pagesRead = std::atoll(field[9].c_str());
  // The times are in clock ticks: at 100 ticks a second, 200 user and 50 system ticks make 2.5 s.
  use.cpuSeconds =
      use.known
          ? static_cast<double>(std::atoll(field[11].c_str()) + std::atoll(field[12].c_str())) /
                ticks
          : 0.0;
  return use;
}

// For a command that found no answer: what the game's main thread did meanwhile, so that a game
// busy with a long frame, one asleep and one waiting on the disk (a machine short of memory reads
// its code back page by page) tell apart.
std::string WhileWaiting(const ThreadUse& before, const ThreadUse& now) {
  // Without both readings there is no difference to tell, and the failure message simply goes
  // without this part.
  if (!before.known || !now.known) return {};
  // Letters other than the three below are shown as they are, for example "in state Z".
  std::string state = std::string("in state ") + now.state;
  if (now.state == 'R') state = "running";
  if (now.state == 'S') state = "asleep";
  if (now.state == 'D') state = "waiting on the disk";
  std::ostringstream out;
  out << " (meanwhile the game's main thread ran " << (now.cpuSeconds - before.cpuSeconds)
      << " s on a processor and read " << (now.pagesRead - before.pagesRead)
      << " pages back from the disk; it is " << state << ")";
  return out.str();
}

}  // namespace

std::string DescribeScreen(const base::ScreenRecord& record) {
  std::string out =
      "scene " + (record.scene.empty() ? std::string("(none)") : record.scene) + ", texts:";
  std::set<std::string> seen;
  int shown = 0;
  for (const base::ScreenElement& e : record.elements) {
    // The insert comes last on purpose: a hidden element must not mark its text as seen, or a
    // visible copy later in the list would be left out. Of several visible copies the first is
    // listed, with its own reachability.
    if (!e.text || e.visible.Empty() || !seen.insert(e.text->value).second) continue;
    // Stops at the 81st different text, so that a crowded screen does not flood the failure
    // message.
    if (++shown > 80) {
      out += " ...";
      break;
    }
    out += " " + Quoted(e.text->value);
    if (e.control && !e.reachable) out += " (not reachable)";
  }
  if (shown == 0) out += " none";
  return out;
}

// Prepares the folders, builds the arguments and the environment, spawns the game and then tries
// its socket until it accepts. When this returns, fd_ is connected and commands may be sent;
// otherwise it throws.
ScreenDriver::ScreenDriver(GameStart start) : start_(std::move(start)) {
  // The folder goes by the start's name and is wiped here, so it holds the shots of the latest run
  // alone. Games that run at the same time need names that differ as file names.
  folder_ = ShotsRoot() / FileName(start_.name);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
  std::filesystem::create_directories(folder_);
  // ownHome_ is set only for a home made here, and the destructor removes just that one. A data
  // home given by the caller outlives the driver, so a second start can find what the first one
  // saved.
  if (start_.dataHome.empty()) {
    ownHome_ = std::filesystem::temp_directory_path() / ("deposits-screen-home-" + Unique());
    // Emptied first: a run that was killed leaves its home behind, and a later process with the
    // same id would start with that run's preferences (its language among them).
    std::filesystem::remove_all(ownHome_, ignored);
    std::filesystem::create_directories(ownHome_);
    start_.dataHome = ownHome_;
  }
  socket_ = std::filesystem::temp_directory_path() / ("deposits-screen-" + Unique() + ".sock");
  if (start_.workingFolder.empty()) start_.workingFolder = SourceRoot();

  std::vector<std::string> args{start_.executable.string(), "--automation", socket_.string()};
  args.insert(args.end(), start_.args.begin(), start_.args.end());
  // A map holds each name once, so a later assignment replaces the inherited value instead of
  // adding a second entry with the same name.
  std::map<std::string, std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    // Cuts at the first '=', as the value may contain more of them: "A=b=c" is A with "b=c".
    const auto eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  env["XDG_DATA_HOME"] = start_.dataHome.string();
  // The engine's own log (the game keeps it under $XDG_STATE_HOME) beside the shots.
  env["XDG_STATE_HOME"] = (folder_ / "state").string();
  // The keys that seal the login record and the keychain in a folder of the run's own: never the
  // desktop's secret service or the user's key folder.
  env["DEPOSITS_KEY_FOLDER"] = (start_.dataHome / "keys").string();
  if (start_.ownDisplay) {
    // With an empty answer the game keeps the DISPLAY it inherits and opens its window there.
    if (const std::string display = StartDisplay(); !display.empty()) {
      env["DISPLAY"] = display;
      // A game on a display of its own has no session bus either (not the desktop's): without
      // an address libdbus, which SDL's video starts, tries to launch a bus for the display,
      // fails and keeps what it allocated, and LeakSanitizer's look-up of that one suppressed
      // leak at the game's exit took a second of processor time and two of the clock.
      env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:";
    }
  }
  // Applied last, so the caller's values win over everything set above. An empty value removes the
  // variable; there is no way to pass one that is set but empty.
  for (const auto& [name, value] : start_.environment) {
    if (value.empty()) {
      env.erase(name);
    } else {
      env[name] = value;
    }
  }
  std::vector<std::string> envText;
  for (const auto& [name, value] : env) envText.push_back(name + "=" + value);
  // argv and envp point into the strings of args and envText. Both lists must be complete before
  // the pointers are taken and stay untouched until the spawn, because growing a vector can move
  // its strings.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);

  const std::string log = (folder_ / "game.log").string();
  posix_spawn_file_actions_t actions;
  // The child carries these out in the order they are added. Output goes to the log before
  // descriptor 2 is copied from 1, or errors would go to this process's own output. The log is
  // also opened before the change of folder, so a relative log path counts from this process's
  // folder.
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, start_.workingFolder.c_str());
  const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself and need not set errno. pid_ has no defined value
  // after a failure, hence the -1, which the other methods read as "no game".
  if (spawned != 0) {
    pid_ = -1;
    throw ScreenDriverError("start " + start_.name + ": " + start_.executable.string() +
                            " does not start: " + std::strerror(spawned));
  }

  // The game makes its socket once its window is open.
  const auto until = Clock::now() + std::chrono::duration<double>(start_.startSeconds);
  while (true) {
    // Looking for an early end on each turn reports a crash at start at once, with its status and
    // output, instead of after startSeconds.
    Reap(false, 0);
    if (pid_ < 0) {
      throw ScreenDriverError("start " + start_.name + ": the game ended with status " +
                              std::to_string(exitStatus_) + " before its window opened:\n" +
                              Output());
    }
    // Each attempt takes a new socket, since the state of one whose connect failed is unspecified.
    // SOCK_CLOEXEC keeps it out of processes started later, such as a second game.
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // One byte less than the array is copied, so the zero that ends the path stays in place.
    std::strncpy(address.sun_path, socket_.c_str(), sizeof(address.sun_path) - 1);
    if (fd_ >= 0 &&
        ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
      break;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // The game is killed and collected here because the destructor does not run for an object
    // whose constructor throws.
    if (Clock::now() > until) {
      ::kill(pid_, SIGKILL);
      Reap(true, 10);
      throw ScreenDriverError("start " + start_.name + ": the game's window did not open within " +
                              Seconds(start_.startSeconds) + ":\n" + Output());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// Ends the game in steps: ask it to close, drop the connection, wait 20 s, and only then kill it.
// The game gets to run its normal exit that way. The display goes after the game, which would
// otherwise lose its window while shutting down.
ScreenDriver::~ScreenDriver() {
  if (pid_ > 0 && fd_ >= 0) {
    // Send reports trouble by throwing, and an exception that leaves a destructor ends the whole
    // test program.
    try {
      base::ScreenCommand close;
      close.op = Op::Close;
      Send(close, "close at the end", 10);
    } catch (const ScreenDriverError&) {
    }
  }
  if (fd_ >= 0) ::close(fd_);
  if (pid_ > 0) Reap(true, 20);
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    Reap(true, 10);
  }
  if (display_ > 0) {
    ::kill(display_, SIGTERM);
    ::waitpid(display_, nullptr, 0);
  }
  std::error_code ignored;
  std::filesystem::remove(socket_, ignored);
  if (!ownHome_.empty()) std::filesystem::remove_all(ownHome_, ignored);
}

// Lets a test find out beforehand whether a game could get a window; it starts nothing. `why` may
// be null and is written only when the answer is false.
bool ScreenDriver::CanOpenWindows(std::string* why) {
  if (!XvfbProgram().empty()) return true;
  const char* display = std::getenv("DISPLAY");
  if (display != nullptr && *display != '\0') return true;
  if (why != nullptr) *why = "no Xvfb installed and no DISPLAY set";
  return false;
}

// Starts Xvfb and returns the display it chose, such as ":99" when it writes "99". Returns "" when
// Xvfb is not installed or cannot be spawned, and throws when it was spawned but named no display.
std::string ScreenDriver::StartDisplay() {
  std::string program = XvfbProgram();
  if (program.empty()) return {};
  int pipe[2];
  // Close-on-exec shuts both ends in the child; the copy made on descriptor 3 does not carry the
  // flag, so that is the one Xvfb writes to.
  if (::pipe2(pipe, O_CLOEXEC) != 0) return {};
  // Xvfb writes the display it took to the descriptor once clients may connect.
  std::vector<std::string> args{program, "-displayfd",   "3",         "-screen",
                                "0",     "1280x1024x24", "-nolisten", "tcp"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], 3);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, (folder_ / "xvfb.log").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int spawned = posix_spawn(&display_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  if (spawned != 0) {
    display_ = -1;
    ::close(pipe[0]);
    return {};
  }
  std::string number;
  const auto until = Clock::now() + std::chrono::seconds(30);
  while (Clock::now() < until && number.find('\n') == std::string::npos) {
    pollfd p{pipe[0], POLLIN, 0};
    // Waits in slices of 200 ms so that the 30 s limit is checked even when nothing arrives.
    if (::poll(&p, 1, 200) <= 0) continue;
    char buffer[32];
    const ssize_t n = ::read(pipe[0], buffer, sizeof(buffer));
    // This process has closed its write end, so an Xvfb that dies gives end of file here and ends
    // the wait early.
    if (n <= 0) break;
    number.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  if (number.empty()) {
    throw ScreenDriverError("start " + start_.name + ": Xvfb did not start (see " +
                            (folder_ / "xvfb.log").string() + ")");
  }
  return ":" + number;
}

// Collects the game if it has ended: without `wait` it looks once, with it every 20 ms until
// `seconds` are over. It reports through the members: pid_ > 0 afterwards means still running, -1
// means gone with exitStatus_ set. waitpid gives a status only once, so it is kept there.
void ScreenDriver::Reap(bool wait, double seconds) {
  if (pid_ <= 0) return;
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  while (true) {
    int raw = 0;
    const pid_t done = ::waitpid(pid_, &raw, WNOHANG);
    if (done == pid_) {
      exitStatus_ = StatusOf(raw);
      pid_ = -1;
      return;
    }
    // There is no such child to wait for, so no status can be had; exitStatus_ keeps its earlier
    // value.
    if (done < 0 && errno != EINTR) {
      pid_ = -1;
      return;
    }
    if (!wait || Clock::now() > until) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string ScreenDriver::Output() const {
  std::ifstream in(folder_ / "game.log", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string out = text.str();
  // The end tells most: keep the last 8 KiB of a long log.
  constexpr std::size_t kTail = 8192;
  if (out.size() > kTail) out = "...\n" + out.substr(out.size() - kTail);
  return out;
}

// Counts the step and puts its number in front, "007 click Play", so that shots sort in the order
// they were taken. Call it once per step and reuse the result; a second call makes a new number.
// After 999 the numbers go on at 000.
std::string ScreenDriver::Step(std::string_view what) {
  ++steps_;
  char number[8];
  std::snprintf(number, sizeof(number), "%03d", static_cast<int>(steps_ % 1000));
  return std::string(number) + " " + std::string(what);
}

// Does not return: every path throws, and callers rely on it when they use a pointer or an answer
// right after their check. While the game can be reached it adds a screenshot, otherwise the exit
// status and the end of the log.
void ScreenDriver::Fail(const std::string& step, const std::string& expected) {
  // The message is put together before the shot is asked for, because the answer to that command
  // may replace last_.
  std::string message = start_.name + ", step " + step + ": expected " + expected +
                        "\n  on screen: " + DescribeScreen(last_);
  // The shot's own failure is not shot again: a game that does not answer gets one try.
  if (failing_) throw ScreenDriverError(message);
  if (pid_ > 0 && fd_ >= 0) {
    failing_ = true;
    base::ScreenCommand shot;
    shot.op = Op::Shot;
    const std::filesystem::path file = folder_ / (FileName(step) + "-failed.png");
    shot.path = file.string();
    try {
      // This goes back through Send, which may call Fail again; failing_ makes that inner call
      // throw at once, and the catch below drops its message in favour of the first one.
      if (Send(shot, step + " (its screenshot)", 10).ok)
        message += "\n  screenshot: " + file.string();
    } catch (const ScreenDriverError&) {
    }
    failing_ = false;
    message += "\n  the game's output: " + (folder_ / "game.log").string();
  } else {
    message += "\n  the game ended with status " + std::to_string(exitStatus_) + "; its output:\n" +
               Output();
  }
  throw ScreenDriverError(message);
}

// Writes the command as one line and reads until a whole line has come back. Bytes that arrive
// beyond that line stay in pending_ for the next call. An answer that is not ok is returned, not
// thrown, so the caller decides what it means; a lost game, a late answer or an unreadable one
// goes to Fail.
base::ScreenReply ScreenDriver::Send(const base::ScreenCommand& command, const std::string& step,
                                     double seconds) {
  if (fd_ < 0) Fail(step, "a game to drive; it is gone");
  const std::string line = command.ToJson() + "\n";
  std::size_t sent = 0;
  while (sent < line.size()) {
    // A send may take only part of the line, hence the loop. MSG_NOSIGNAL turns a closed
    // connection into an error; without it SIGPIPE would end the test program.
    const ssize_t n = ::send(fd_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      ::close(fd_);
      fd_ = -1;
      // Collecting the game first lets Fail name its exit status.
      Reap(true, 10);
      Fail(step, "the game to take the command; it is gone");
    }
    sent += static_cast<std::size_t>(n);
  }
  // The slack comes on top of the time the command itself may take, so a wait that runs out in the
  // game can still come back as an answer that is not ok. With 5 s and a slack of 10 this side
  // gives up after 15 s.
  const double limit = seconds + start_.answerSlack;
  const ThreadUse before = UseOf(pid_);
  const auto until = Clock::now() + std::chrono::duration<double>(limit);
  while (true) {
    // Looks at what is already there before waiting: one read may have brought several lines, and
    // poll would not report bytes that were taken off the socket earlier.
    if (const auto end = pending_.find('\n'); end != std::string::npos) {
      const std::string reply = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      // The late answer of a command given up on: the game answers in order, so this is not ours.
      if (unanswered_ > 0) {
        --unanswered_;
        continue;
      }
      base::ScreenReply parsed;
      try {
        parsed = base::ScreenReply::FromJson(reply);
      } catch (const std::invalid_argument& e) {
        Fail(step, std::string("an answer from the game, not: ") + e.what());
      }
      // An answer without a record leaves the last known screen in place.
      if (parsed.record) last_ = *parsed.record;
      return parsed;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    if (left.count() <= 0) {
      // Counted before Fail, which sends a command of its own. If a find gets no answer in time,
      // the count is 1; the screenshot's Send then drops the find's late answer, is back at 0 and
      // takes the next line as its own.
      ++unanswered_;
      Fail(step, "an answer within " + Seconds(limit) + WhileWaiting(before, UseOf(pid_)));
    }
    pollfd p{fd_, POLLIN, 0};
    // At most a second per poll, which also keeps the value within an int; the loop then works out
    // the time left again.
    const int ready = ::poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count(), 1000)));
    if (ready < 0 && errno != EINTR) Fail(step, std::string("an answer: ") + std::strerror(errno));
    if (ready <= 0) continue;
    char buffer[65536];
    const ssize_t n = ::recv(fd_, buffer, sizeof(buffer), 0);
    if (n > 0) {
      pending_.append(buffer, static_cast<std::size_t>(n));
      // Bounds the memory used for an answer whose line never ends.
      if (pending_.size() > base::ScreenRecord::kMaxJsonBytes)
        Fail(step, "an answer of a sane size");
      continue;
    }
    // What is left after an interruption is 0, where the game closed its end, or a real error;
    // both end the connection.
    if (n < 0 && errno == EINTR) continue;
    ::close(fd_);
    fd_ = -1;
    Reap(true, 20);
    Fail(step, "an answer; the game ended");
  }
}

// Takes a fresh record without counting a step, so looking does not shift the numbers of later
// shots.
base::ScreenRecord ScreenDriver::Record(bool views) {
  base::ScreenCommand c;
  c.op = Op::Record;
  c.views = views;
  Send(c, "look at the screen", 10);
  return last_;
}

// Asks about the screen as it is now and does not wait; a text that is still to come gives false.
// Find is the one that waits.
bool ScreenDriver::Shows(std::string_view text) {
  base::ScreenCommand c;
  c.op = Op::Record;
  Send(c, "look for " + Quoted(text), 10);
  return last_.FindText(text) != nullptr;
}

std::filesystem::path ScreenDriver::Shot(std::string_view name) {
  const std::string step = Step(name);
  base::ScreenCommand c;
  c.op = Op::Shot;
  // The step number is part of the name, so two shots called "menu" do not overwrite each other.
  const std::filesystem::path file = folder_ / (FileName(step) + ".png");
  c.path = file.string();
  const base::ScreenReply reply = Send(c, step, 10);
  if (!reply.ok) Fail(step, "a screenshot: " + reply.error);
  return file;
}

// The waiting is done in the game, which answers once the text is there or the time is up. The
// element is then picked from the record that came with the answer, without asking a second time.
base::ScreenElement ScreenDriver::Find(std::string_view text, bool contains, double seconds) {
  const std::string step =
      Step(std::string(contains ? "find text containing " : "find ") + std::string(text));
  base::ScreenCommand c;
  c.op = Op::Wait;
  c.text = std::string(text);
  c.contains = contains;
  c.seconds = seconds;
  const base::ScreenReply reply = Send(c, step, seconds);
  if (!reply.ok) {
    Fail(step, std::string("the text ") + (contains ? "containing " : "") + Quoted(text) +
                   " on screen within " + Seconds(seconds));
  }
  // Points into last_, which the next Send may replace; the return hands out a copy.
  const base::ScreenElement* found = nullptr;
  for (const base::ScreenElement& e : last_.elements) {
    if (!e.text || e.visible.Empty()) continue;
    const bool match =
        contains ? e.text->value.find(text) != std::string::npos : e.text->value == text;
    if (!match) continue;
    // A reachable match beats an unreachable one, and among equals the later one wins. With
    // matches A (reachable), B (not) and C (reachable), A is taken, B is passed over and C
    // replaces A.
    if (found == nullptr || e.reachable || !found->reachable) found = &e;
  }
  if (found == nullptr) Fail(step, "the text " + Quoted(text) + " in the answer's record");
  return *found;
}

base::ScreenElement ScreenDriver::FindText(std::string_view text, double seconds) {
  return Find(text, false, seconds);
}

base::ScreenElement ScreenDriver::FindTextContaining(std::string_view part, double seconds) {
  return Find(part, true, seconds);
}

// Same wait as FindText, for callers that need the text to be there but not its element.
void ScreenDriver::WaitForText(std::string_view text, double seconds) {
  Find(text, false, seconds);
}

void ScreenDriver::WaitForTextGone(std::string_view text, double seconds) {
  const std::string step = Step("wait until gone " + std::string(text));
  base::ScreenCommand c;
  c.op = Op::Wait;
  c.text = std::string(text);
  // Turns the wait round: the answer is ok once the text is no longer there.
  c.gone = true;
  c.seconds = seconds;
  if (!Send(c, step, seconds).ok) {
    Fail(step, "the text " + Quoted(text) + " gone from the screen within " + Seconds(seconds));
  }
}

void ScreenDriver::WaitForScene(std::string_view scene, double seconds) {
  const std::string step = Step("wait for scene " + std::string(scene));
  base::ScreenCommand c;
  c.op = Op::Wait;
  c.scene = std::string(scene);
  c.seconds = seconds;
  if (!Send(c, step, seconds).ok) {
    Fail(step, "the scene " + std::string(scene) + " within " + Seconds(seconds));
  }
}

// The answer's ok is not looked at: a screen still moving after `seconds` does not fail the test,
// and the caller gets the last record either way. A game that does not answer still throws.
base::ScreenRecord ScreenDriver::WaitUntilStill(int32_t frames, double seconds) {
  base::ScreenCommand c;
  c.op = Op::Wait;
  c.still = frames;
  c.seconds = seconds;
  Send(c, "wait until the screen holds still", seconds);
  return last_;
}

// The common path of input commands: number the step, send it, fail if the game refuses it, and
// take a picture if the start asks for one. It calls Step itself, so callers pass a plain
// description.
void ScreenDriver::Input(const base::ScreenCommand& command, std::string_view what) {
  const std::string step = Step(what);
  const base::ScreenReply reply = Send(command, step, 10);
  if (!reply.ok) Fail(step, what.data() + std::string(": ") + reply.error);
  // Every step keeps what the player saw after it.
  if (!start_.shotEveryStep) return;
  base::ScreenCommand shot;
  shot.op = Op::Shot;
  shot.path = (folder_ / (FileName(step) + ".png")).string();
  // Uses the same step, so the picture carries the number of its input. A picture the game could
  // not save does not fail the step.
  Send(shot, step, 10);
}

void ScreenDriver::Click(const base::ScreenElement& element) {
  // Aims at the middle of the visible part, so an element cut off at an edge is still hit where it
  // shows. The position comes from the record the element was taken from; nothing is looked up
  // again.
  const float x = element.visible.CentreX();
  const float y = element.visible.CentreY();
  const std::string what = "click " + (element.text ? element.text->value : element.path);
  // Comes before the reachability check, whose message reads element.control. The failing branches
  // call Step themselves because they never get to Input.
  if (!element.control) {
    const std::string step = Step(what);
    Fail(step, Quoted(element.text ? element.text->value : element.path) +
                   " to be a control that takes a press");
  }
  if (!element.reachable) {
    const std::string step = Step(what);
    Fail(step, "a press on " + Quoted(element.text ? element.text->value : element.path) + " (" +
                   element.control->kind + " " + element.control->path + ") to reach it" +
                   (element.control->interactable ? "; at its middle is " + WhatIsAt(last_, x, y)
                                                  : "; it is not interactable"));
  }
  // The element may lie inside last_, as it does when ClickText calls, and Input's answer may
  // replace last_. Whatever is needed from it has to be copied before this call.
  Input(base::ScreenCommand::Click(x, y), what);
}

// Waits until the text can be pressed, not merely seen, so a button still covered or disabled gets
// its time. The wait and the click are two steps with two numbers.
void ScreenDriver::ClickText(std::string_view text, double seconds) {
  const std::string step = Step("wait until pressable " + std::string(text));
  base::ScreenCommand c;
  c.op = Op::Wait;
  c.text = std::string(text);
  c.reachable = true;
  c.seconds = seconds;
  if (!Send(c, step, seconds).ok) {
    // Tells two failures apart: the text is not there, or it is there but cannot be pressed.
    const base::ScreenElement* shown = last_.FindText(text);
    if (shown == nullptr) {
      Fail(step, "the text " + Quoted(text) + " on screen within " + Seconds(seconds));
    }
    Click(*shown);  // fails, saying why a press would not reach it
  }
  const base::ScreenElement* target = nullptr;
  for (const base::ScreenElement& e : last_.elements) {
    // The last reachable match wins, as in Find.
    if (e.text && e.text->value == text && e.reachable) target = &e;
  }
  if (target == nullptr) Fail(step, "a pressable " + Quoted(text));
  Click(*target);
}

void ScreenDriver::Click(float x, float y) {
  // Only the step's name is rounded; the command keeps the exact point. 10.6, 20.2 reads "click at
  // 11,20".
  Input(base::ScreenCommand::Click(x, y),
        "click at " + std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y)));
}

void ScreenDriver::Move(float x, float y) {
  base::ScreenCommand c;
  c.op = Op::Move;
  c.x = x;
  c.y = y;
  Input(c, "move to " + std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y)));
}

// Press and Release are separate commands, so a test can do other things, such as Move, while the
// button is down. Nothing here sends the release by itself.
void ScreenDriver::Press() {
  base::ScreenCommand c;
  c.op = Op::Press;
  Input(c, "press");
}

void ScreenDriver::Release() {
  base::ScreenCommand c;
  c.op = Op::Release;
  Input(c, "release");
}

void ScreenDriver::Drag(float fromX, float fromY, float toX, float toY, int32_t steps) {
  base::ScreenCommand c;
  c.op = Op::Drag;
  c.x = fromX;
  c.y = fromY;
  c.toX = toX;
  c.toY = toY;
  c.steps = steps;
  Input(c, "drag from " + std::to_string(std::lround(fromX)) + "," +
               std::to_string(std::lround(fromY)) + " to " + std::to_string(std::lround(toX)) +
               "," + std::to_string(std::lround(toY)));
}

// The notches travel in dy unrounded; a step of 0.4 is still named "wheel 0".
void ScreenDriver::Wheel(float x, float y, float notches) {
  base::ScreenCommand c;
  c.op = Op::Wheel;
  c.x = x;
  c.y = y;
  c.dy = notches;
  Input(c, "wheel " + std::to_string(std::lround(notches)));
}

// Leaves the command's action at its default; KeyDown and KeyUp set it.
void ScreenDriver::Key(std::string_view key) {
  base::ScreenCommand c;
  c.op = Op::Key;
  c.key = std::string(key);
  Input(c, "key " + std::string(key));
}

// Needs a KeyUp with the same key later, as the driver does not send one on its own.
void ScreenDriver::KeyDown(std::string_view key) {
  base::ScreenCommand c;
  c.op = Op::Key;
  c.key = std::string(key);
  c.action = base::ScreenCommand::KeyAction::Down;
  Input(c, "hold " + std::string(key));
}

void ScreenDriver::KeyUp(std::string_view key) {
  base::ScreenCommand c;
  c.op = Op::Key;
  c.key = std::string(key);
  c.action = base::ScreenCommand::KeyAction::Up;
  Input(c, "release " + std::string(key));
}

// The typed text becomes part of the step's name, so it shows up in failure messages and in the
// names of shots.
void ScreenDriver::Type(std::string_view text) {
  base::ScreenCommand c;
  c.op = Op::Text;
  c.text = std::string(text);
  Input(c, "type " + std::string(text));
}

// Does not go through Input, so it takes no shot of its own even with shotEveryStep.
void ScreenDriver::Frames(int32_t frames) {
  base::ScreenCommand c;
  c.op = Op::Frames;
  c.frames = frames;
  const std::string step = Step("wait " + std::to_string(frames) + " frames");
  // A frame of a sanitized build takes well under a second.
  if (!Send(c, step, frames).ok) Fail(step, std::to_string(frames) + " frames");
}

void ScreenDriver::Pace(float rate) {
  base::ScreenCommand c;
  c.op = Op::Pace;
  c.rate = rate;
  const std::string step = Step("pace " + std::to_string(rate));
  if (!Send(c, step, 10).ok) Fail(step, "the game to take its pace");
}

void ScreenDriver::Resize(int32_t width, int32_t height) {
  base::ScreenCommand c;
  c.op = Op::Resize;
  c.width = width;
  c.height = height;
  Input(c, "resize to " + std::to_string(width) + "x" + std::to_string(height));
}

// Gives up the connection but not the process: commands sent after this fail with the game gone,
// while WaitForExit can still collect the status. The destructor then skips its own close command
// and only waits.
void ScreenDriver::CloseWindow() {
  base::ScreenCommand c;
  c.op = Op::Close;
  const std::string step = Step("close the window");
  if (!Send(c, step, 10).ok) Fail(step, "the window to take its close button");
  ::close(fd_);
  fd_ = -1;
}

// Returns the status as StatusOf makes it, also when the game was collected earlier, since Reap
// then does nothing and exitStatus_ is still there.
int ScreenDriver::WaitForExit(double seconds) {
  const std::string step = Step("wait for the game to end");
  Reap(true, seconds);
  // The connection is still open at this point if CloseWindow was not called, so Fail can picture
  // what keeps the game running.
  if (pid_ > 0) Fail(step, "the game to end within " + Seconds(seconds));
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  return exitStatus_;
}

}  // namespace testing_support
