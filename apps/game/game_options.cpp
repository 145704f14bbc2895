/*
 * Turns the command line into a checked set of options and finds the data folder that the default
 * level is read from. Parse goes through the arguments once, filling one field or more per option,
 * and then rejects combinations that contradict each other, so the order of options does not
 * matter. Each error leaves as a GameUsageError. UseWindowDefaults and UseDataRoot fill in what
 * the command line left open, and so have to run after Parse, whose levelGiven and sdkGiven tell
 * them what to leave alone.
 */
#include "apps/game/game_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <system_error>

namespace game {

namespace {

// Takes the whole text as one decimal number or throws. from_chars skips no spaces and accepts no
// plus sign, and it takes a minus only for signed types, so "-1" is refused for the unsigned seed
// but parsed for --frames, whose own check then rejects it.
template <class T>
T ParseNumber(const std::string& option, const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // A number too large for T sets ec. Trailing characters leave ptr short of the end: "12x" stops
  // at the x.
  if (ec != std::errc() || ptr != end || text.empty()) {
    throw GameUsageError(option + ": not a number: '" + text + "'");
  }
  return value;
}

// Takes fractions and exponents, such as "2.5" or "1e3". stod also reads "inf" and "nan", which is
// why the result has to be finite as well as above zero.
double ParseSeconds(const std::string& option, const std::string& text) {
  std::size_t used = 0;
  double value = 0.0;
  try {
    value = std::stod(text, &used);
  } catch (const std::exception&) {
    // Text that is no number, or one out of double's range, joins the check below: 0 characters
    // used never equals the length of a text that is not empty.
    used = 0;
  }
  if (used != text.size() || text.empty() || !std::isfinite(value) || value <= 0.0) {
    throw GameUsageError(option + ": not a positive number of seconds: '" + text + "'");
  }
  return value;
}

// The options that take no value and only switch something on.
struct Flag {
  std::string_view name;
  // A pointer to member, so that one branch in Parse can set whichever switch the row names.
  bool GameOptions::*field;
};
// A row here is all that Parse needs to accept a further switch; two names may share a field, as
// --help and -h do. Rules about what a switch may be combined with stand after the loop in Parse.
constexpr Flag kFlags[] = {
    {"--help", &GameOptions::help},         {"-h", &GameOptions::help},
    {"--headless", &GameOptions::headless}, {"--fast", &GameOptions::fast},
    {"--unpaced", &GameOptions::unpaced},   {"--verbose", &GameOptions::verbose},
    {"--show-fps", &GameOptions::showFps},  {"--report", &GameOptions::report},
    {"--auction", &GameOptions::auction},
};

}  // namespace

// Starts at 1 because argv[0] is the program's name.
GameOptions GameOptions::Parse(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Parse(args);
}

// An option given twice keeps its last value. --help does not end the parse: an error elsewhere on
// the line still throws.
GameOptions GameOptions::Parse(const std::vector<std::string>& args) {
  GameOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> inlineValue;
    // Splits at the first equals sign, so "--level=a=b" is the option "--level" with the value
    // "a=b". An argument without the two dashes stays whole: "-h=1" is an unknown option.
    if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    // Call this at most once per option, since it moves i past the argument it takes. The next
    // argument is taken as it stands, even with leading dashes, so "--frames -5" reaches the range
    // check. "--setup=" gives an empty value, not a missing one.
    const auto value = [&]() -> std::string {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= args.size()) throw GameUsageError(arg + ": missing value");
      return args[++i];
    };
    const auto named = std::find_if(std::begin(kFlags), std::end(kFlags),
                                    [&arg](const Flag& f) { return arg == f.name; });
    if (named != std::end(kFlags)) {
      // Refuses "--fast=1", and "--fast=0" too, which would otherwise switch the option on.
      if (inlineValue) throw GameUsageError(arg + " takes no value");
      // The arrow binds before the member pointer operator: this is the field of options that the
      // row points to.
      options.*named->field = true;
    } else if (arg == "--level") {
      options.level = value();
      // Recorded apart from the path, because level holds a default even when the option is
      // absent.
      options.levelGiven = true;
      options.launchesLevel = true;
    } else if (arg == "--setup") {
      options.setup = value();
      options.launchesLevel = true;
    } else if (arg == "--seed") {
      options.seed = ParseNumber<uint64_t>(arg, value());
      // A seed alone is enough to start straight into the free level.
      options.launchesLevel = true;
    } else if (arg == "--replay") {
      options.replay = value();
      options.launchesLevel = true;
    } else if (arg == "--scene") {
      options.scene = value();
      // Reached by "--scene=" or by an empty argument after the name.
      if (options.scene->empty()) throw GameUsageError("--scene: no scene name");
    } else if (arg == "--campaign") {
      options.campaign = value();
      options.launchesLevel = true;
    } else if (arg == "--rounds") {
      // Read in 64 bits and then limited to 1 to 100000, so the cast below loses nothing.
      // "5000000000" thus gets the message about rounds and not the one about numbers.
      const int64_t rounds = ParseNumber<int64_t>(arg, value());
      if (rounds <= 0 || rounds > 100000) throw GameUsageError("--rounds: not a number of rounds");
      options.rounds = static_cast<int32_t>(rounds);
    } else if (arg == "--frames") {
      const int64_t frames = ParseNumber<int64_t>(arg, value());
      if (frames <= 0) throw GameUsageError("--frames: not a positive number of frames");
      options.frames = frames;
    } else if (arg == "--seconds") {
      options.seconds = ParseSeconds(arg, value());
    } else if (arg == "--automation") {
      options.automation = value();
      if (options.automation->empty()) throw GameUsageError("--automation: no socket path");
    } else if (arg == "--sdk") {
      options.sdk = value();
      options.sdkGiven = true;
      // Compares the contents, since sdk is a std::string; the names are case-sensitive, so
      // "Native" is refused.
      if (options.sdk != kEditorSdk && options.sdk != kNativeSdk) {
        throw GameUsageError("--sdk: not editor or native: '" + options.sdk + "'");
      }
    } else {
      throw GameUsageError("unknown option '" + arg + "'");
    }
  }
  // Tests levelGiven and not level, which is never empty by default. --seed is left out because a
  // campaign takes it as its own seed.
  if (options.campaign && (options.replay || options.levelGiven || options.setup)) {
    throw GameUsageError(
        "--campaign plays the campaign's own levels: no --level, --setup or --replay");
  }
  // launchesLevel stands for all five options that the message names, so a new option that sets it
  // is refused beside --scene too.
  if (options.scene && options.launchesLevel) {
    throw GameUsageError(
        "--scene starts in a scene of its own: no --level, --setup, --seed, --replay or "
        "--campaign");
  }
  // These three act only in a campaign's run. Beside --scene they end here as well, since --scene
  // with --campaign has already thrown.
  if (options.rounds && !options.campaign) throw GameUsageError("--rounds needs --campaign");
  if (options.report && !options.campaign) throw GameUsageError("--report needs --campaign");
  if (options.auction && !options.campaign) throw GameUsageError("--auction needs --campaign");
  if (options.automation && options.headless) {
    throw GameUsageError("--automation drives the game in its window: not with --headless");
  }
  if (options.unpaced && !options.headless) {
    throw GameUsageError("--unpaced plays without a window: add --headless");
  }
  // A replay beside a campaign was refused above, so this concerns only the options of a free
  // level.
  if (options.replay && (options.levelGiven || options.setup)) {
    throw GameUsageError("--replay plays the recording's own level: no --level or --setup");
  }
  return options;
}

// Parse leaves sdk at editor when --sdk is absent, so a run in a window needs this call to get the
// native one. An explicit "--sdk editor" stays.
void GameOptions::UseWindowDefaults() {
  if (!sdkGiven) sdk = kNativeSdk;
}

// With the data root "/repo/data" the default level becomes "/repo/data/levels/standard.json".
void GameOptions::UseDataRoot(const std::filesystem::path& dataRoot) {
  if (!levelGiven) level = (dataRoot / kDefaultLevelInData).string();
}

// For /repo/build/release/apps/game/game it tries data under the working folder, then under
// /repo/build/release/apps/game, /repo/build/release/apps, /repo/build/release, /repo/build and
// /repo, and takes the first that holds the default level.
std::filesystem::path FindDataRoot(const std::filesystem::path& workingFolder,
                                   const std::filesystem::path& executable) {
  const auto holdsData = [](const std::filesystem::path& folder) {
    std::error_code error;
    // With the error_code overload a folder that is missing or cannot be read counts as not
    // holding the data, where the other overload could throw and end the search.
    return std::filesystem::is_regular_file(folder / GameOptions::kDefaultLevelInData, error);
  };
  if (holdsData(workingFolder / "data")) return workingFolder / "data";
  std::error_code error;
  // Resolves symbolic links, so a game started through a link is searched for from where the real
  // file lies.
  std::filesystem::path at = std::filesystem::weakly_canonical(executable, error);
  if (error || at.empty()) return "data";
  for (at = at.parent_path(); !at.empty(); at = at.parent_path()) {
    if (holdsData(at / "data")) return at / "data";
    // The root's parent is the root itself, so without this break the loop would never end. The
    // empty check in the loop covers a path that stayed relative.
    if (at == at.root_path()) break;
  }
  return "data";
}

// Written by hand, not built from kFlags or Parse: a new option or a changed default, such as
// kDefaultSeed or the limits of fast play, has to be entered here too. Line breaks and indents
// print as typed, and a closing parenthesis directly followed by a double quote would end the
// text.
std::string GameOptions::Help() {
  return R"(Usage: game [--headless [--unpaced]] [--level FILE] [--setup FILE] [--seed N] [--fast]
            [--replay FILE] [--scene NAME] [--campaign FILE [--rounds N] [--report] [--auction]]
            [--frames N] [--seconds S] [--show-fps]
            [--sdk editor|native] [--automation SOCKET] [--verbose]

Plays the game in real time. Without --level, --setup, --seed or --replay it starts at the
start screen and goes on through the main menu; with any of them it starts straight into the
level: a free level, or with --replay a recorded level in replay mode.

  --headless      no window: the level runs and reports on standard output (the start
                  screen, without a level option, runs until --frames or --seconds)
  --unpaced       with --headless: no waiting for the clock between frames; each frame
                  still counts one frame time of the game's frame rate (1/60 s unless the
                  game sets another), so the level plays to the same results as a paced run,
                  only as fast as the machine allows (a replay's minutes in seconds) and
                  prints the same lines; --seconds then counts those frame times
  --level FILE    the free level's configuration (default data/levels/standard.json)
  --setup FILE    the free level's set-up: a JSON object of LevelSetup fields
                  (default: the configuration's defaults; without a BackgroundName, the
                  free game's background, "large")
  --seed N        the free level's seed, an unsigned 64-bit integer (default 1)
  --fast          hold fast play for the whole run: 3 times the speed, 5 in a replay,
                  with as many more ticks per frame step
  --replay FILE   play a recorded level (a .level.json file, as levelsim writes) in replay
                  mode to where its recording ends (the level's end, or the tick a
                  recording cut short reached), then compare its statistics there with the
                  recording's
  --campaign FILE play a campaign of this definition (data/campaigns/*.json) from its screen:
                  each round's level is started from the campaign screen and played to its
                  end, and the screen takes the result (--seed is the campaign's seed)
  --rounds N      with --campaign: stop when the campaign screen reaches round N (default:
                  when the campaign is past its last round)
  --report        with --campaign: after every round, what the round report shows (its
                  rows, history columns, money labels, share columns and purchases)
  --auction       with --campaign: each round's stage auction first, on its screen; the
                  player claims the first free site it can pay ("auction: claimed site N for
                  PRICE, money M" once the auction is over)
  --frames N      stop after N frames
  --seconds S     stop after S seconds of real time
  --show-fps      show the frame rate in the window's top-right corner: the average over
                  the last second's frames and the lowest of them
  --scene NAME    starts in that scene instead of the start screen: LineDemo and
                  LinePolylineDemo (developer builds) show the glow-line renderer,
                  LineChartDemo the line chart, RoundReportTest the round report,
                  LevelResultsTest a level's results and CampaignResultsTest the
                  campaign's results, all three with made-up data
  --sdk KIND      the account SDK: native (the SDK through the native bridge, at the
                  services the phone settings name: $PHONE_SETTINGS; its panels are drawn
                  over the game; the default in a window) or editor (none, fixed answers; the
                  default headless); headless at the start screen, the native SDK's run taps
                  for a new player (the privacy prompt, Start, the guest login, the agreement)
                  and prints the SDK's login line ("sdk login: status 1 user ID")
  --automation SOCKET
                  a testing aid: a test process drives the game in its window through a
                  Unix socket made at this path (owner only): it reads what is on screen
                  (each drawn text and control with its place), moves and clicks the mouse,
                  turns the wheel, presses keys, waits for frames or texts and saves
                  screenshots (testing/screen_driver speaks it); not with --headless
  --verbose       the engine's log on standard error as it is written; without it the log
                  goes to $XDG_STATE_HOME/deposits/game.log (~/.local/state/deposits/game.log),
                  which each run starts afresh, and an exit other than 0 names it
  --help          this text

Services: the online service's address, the certificate to trust for it and the SDK's
addresses come from the deployment file $DEPOSITS_SERVICES names (data/Online/README.md);
unset, a game in a window uses the one the local services wrote
(~/.local/share/deposits-services/services.json, apps/local_services) where there is one;
else the shipped addresses (the local services at https://localhost:47615). Where no service
answers, the game plays offline.

Output: one line per period of the level as it begins (the tick that began it, the period,
and the money, income and spending so far at that tick), with --campaign also one line per
round the campaign screen reaches (round, the player's money and share), then the outcome:
the level's end, the recording's end in replay mode, or where the run was stopped; and in
replay mode whether the statistics equal the recording's.

Exit status: 0 when the level ran (and a replay reproduced its recording), 1 when a replay
did not reproduce its recording (the first differing statistic is named) or the level failed,
2 for bad usage or unreadable input.
)";
}

}  // namespace game
