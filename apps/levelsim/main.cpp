// levelsim: plays, records, replays and verifies levels of the simulation from the command
// line. `levelsim --help` tells everything; the exit status is 0 on success, 1 when a
// recording does not reproduce, 2 for bad usage or bad input, 3 for an internal error.

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "apps/levelsim/command_script.h"
#include "apps/levelsim/level_report.h"
#include "apps/levelsim/level_runner.h"
#include "apps/levelsim/progress.h"
#include "base/atomic_file.h"
#include "simulation/level/command_replayer.h"
#include "simulation/level/level_simulation.h"
#include "simulation/level/recorded_level.h"
#include "simulation/model/command_manifest.h"
#include "simulation/model/command_type.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_json.h"
#include "simulation/model/level_state.h"
#include "simulation/model/model_exceptions.h"

namespace levelsim {
namespace {

// Parses the command line into one of three commands, turns the named files into simulation
// inputs, runs or replays a level and prints its report. main hands the arguments to Run, which
// picks Play, Replay or Verify; each parses its own options first and reads files only after that.
// Functions below Run return 0 or throw a Failure that carries the exit status, and main alone
// turns it into a message on standard error and a process status. The library exceptions are
// translated into Failures close to the call that throws them, because the same exception means
// bad input in one command and a failed reproduction in another.
constexpr int kExitDiffers = 1;
// Also the status when standard output cannot be written, and when the recording cannot be written
// to its file.
constexpr int kExitBadInput = 2;
constexpr int kExitInternal = 3;

// Ends the command with a message and an exit status.
struct Failure {
  // One of the kExit constants; main returns it unchanged. Failure does not derive from
  // std::exception, so the std::exception handlers in this program, and the narrower ones around
  // parsing and replay, let it pass through.
  int status;
  std::string message;
};

// Throws instead of calling exit, so that locals are unwound first: a Progress on the stack erases
// its line before main prints the message. [[noreturn]] lets callers that return a value end a
// branch with this call.
[[noreturn]] void Fail(int status, const std::string& message) { throw Failure{status, message}; }
[[noreturn]] void BadInput(const std::string& message) { Fail(kExitBadInput, message); }
// Adds a hint at the right help text. BadUsage("play", "missing --seed N") ends with "Try
// 'levelsim play --help'."; an empty command, used by Run when no command is known, gives "Try
// 'levelsim --help'."
[[noreturn]] void BadUsage(const std::string& command, const std::string& message) {
  Fail(kExitBadInput,
       message + "\nTry 'levelsim " + (command.empty() ? "" : command + " ") + "--help'.");
}

// --- help ---

constexpr const char* kUsage = R"(Usage: levelsim <command> [arguments]

Runs levels of the simulation without the game: plays a level from its configuration,
a seed and a command script, records it, and replays and verifies recorded levels.

Commands:
  play <config.json> --seed N [options]   play a level, print its results, record it
  replay <file.level.json>                replay a recorded level and print its results
  verify <file.level.json> [options]      replay a recorded level and check the results
                                          it claims
  help [command]                          this text, or the help of a command

'levelsim <command> --help' tells the options of a command.

Output (play, replay, verify --report): one 'name: value' line each, on standard output:
  state              finished or running, and the tick counter
  calendar           the current period and day, the contracted periods, the day index
  profit             the level's profit in whole units (as the results compute it)
  money, debt, interest
  spending total     all spending; then 'spending on <kind>' for each kind with any
                     (attachments, links, tiers, ...), or 'spending by kind: none'
  revenue total      sales and accepted offers
  market 0, market 1 revenue, quantity sold and offer income per market
  bonuses, charges   the result bonuses; the spill penalty and the contract bookings,
                     each with the sign it has on the profit (the penalty and the
                     fee take away, the contract's remainder adds)
  days, day N        the per-day series: money at the day starts, and the last
                     recorded day's net worth, revenue and spending to date, stored content
  statistics record  size and FNV-1a 64 of the binary statistics record
  digest             the level digest (simulation/level/level_digest.h)
Money and amounts are shown with two decimals, rounded from their fixed-point values.
Nothing else goes to standard output; errors and warnings go to standard error, and a
progress line too while a long run goes on, when standard error is a terminal.

Exit status:
  0  success
  1  the recording does not reproduce: verify found results that differ from those
     claimed, or a replay failed (a recorded command was refused, the level ended before
     the recording did, commands were left over)
  2  bad usage or bad input: an unknown option, a missing or unreadable file, malformed
     JSON, a configuration or set-up the simulation refuses, a bad script line, a script
     command the level refuses, a log with debug commands without --allow-debug, a level
     whose money, debt or statistics would leave their range
  3  internal error: the simulation failed in a way no input should make it fail
)";

// Every command this build can issue, from the command manifest.
std::string CommandList() {
  std::string text;
  for (const simulation::CommandInfo& info : simulation::AllCommands()) {
    // Commands the manifest knows but this build cannot issue are left out, so the help offers
    // nothing a script could not use.
    if (!info.IsBuilt) continue;
    std::string line = "    " + std::to_string(info.Code) + " " + std::string(info.Name);
    // Pads the number and name to column 34 so the descriptions line up, with at least two spaces
    // after a long name. "    2 TakeLoan" has 14 characters and grows to 34; a line of 33
    // characters would grow to 35 and push its description one column right.
    line.resize(std::max<std::size_t>(line.size() + 2, 34), ' ');
    if (info.Target != simulation::CommandTarget::None) {
      line += "target: " + std::string(simulation::CommandTargetText(info.Target)) + "; ";
    }
    line += simulation::CommandArgsText(info.Args);
    if (info.IsDebug) line += " (debug)";
    text += line + "\n";
  }
  return text;
}

// A function and not a constant like the other help texts, because the command list in its middle
// is built from the manifest at run time. The set-up defaults, however, are written out by hand
// and have to be kept equal to DefaultSetup.
std::string PlayUsage() {
  return std::string(R"(Usage: levelsim play <config.json> --seed N [--setup <setup.json>]
         [--commands <script>] [--record <out.level.json>] [--ticks N]
         [--contract-price N] [--allow-debug]

Generates the level of the configuration (a LevelConfig JSON text with every member and
no other key, such as data/levels/standard.json) from the seed, runs it tick by tick with the script's commands
issued between the ticks, prints its results and statistics ('levelsim --help' lists
them), and writes the recorded level when asked to.

Options:
  --seed N            the level's seed, an unsigned 64-bit integer (required)
  --setup FILE        the level set-up: a JSON object of LevelSetup fields (such as
                      data/levels/standard.setup.json); fields it leaves out keep the
                      defaults below; the seed comes from --seed only
  --commands FILE     the command script (below); without it no command is issued
  --record FILE       write the recorded level to FILE (the format is described at the
                      top of simulation/level/recorded_level.h); replaced atomically, and
                      refused (exit status 2) when levelsim could not read it back, and
                      before the run when FILE exists and is not a regular file or is
                      one of the run's inputs
  --ticks N           stop after N ticks, or earlier when the level ends (default: run
                      until the level ends)
  --contract-price N  the level's contract price in whole money units, -32768 to 32767
                      (default 0); it decides what command 0 books
  --allow-debug       allow the debug commands 900-905 in the script

Set-up defaults (the standard level's): StartMoney 3000, FirstStoreAmount 16000,
SecondStoreAmount 5000, RockClusterCount 5, LavaWellCount 2, HasBuriedItem true,
HasStartStore true, BackgroundName "standard", IsGenerated false, ArtifactKey "" (no
artifact). The level definition is the default one of every generated level.

Command script: one command per line, 'tick code target [args...]'; blank lines and
everything after a # are ignored.
  tick    the tick counter when the command is issued: 0 is before the first tick, k
          after k ticks; the ticks of the lines must not decrease
  code    the command's number or CommandType name (2 or TakeLoan)
  target  the addressed object's index; -1 for commands without a target
  args    32-bit integers are raw values; a decimal with the suffix q is a FixedQ16
          (12.5q is raw 819200), truncated toward zero
Commands this build can issue:
)") + CommandList() +
         R"(A command the level refuses ends the run with exit status 2, naming its line and the
reason the level gives. Commands of ticks the run does not reach (after the level's end,
or from --ticks on) are not issued; a warning names the first of them, and the recording
leaves them out.
)";
}

constexpr const char* kReplayUsage = R"(Usage: levelsim replay <file.level.json>

Replays a recorded level through the same command methods live play uses, up to the tick
its recording reached (the level's end, for a complete recording), and prints its results
and statistics as play does ('levelsim --help' lists them). Debug commands are replayed
as recorded; 'levelsim verify' checks the results the file claims.
)";

// The debug range 900-905 is only wording here, in PlayUsage and in the message of Verify. The
// checks themselves ask the manifest or CommandReplayer, so a new debug command is caught without
// touching this text, but the text has to be updated by hand.
constexpr const char* kVerifyUsage =
    R"(Usage: levelsim verify <file.level.json> [--allow-debug] [--report]

Replays a recorded level as 'levelsim replay' does and compares the results it reaches
with those the file claims: the profit, the statistics record byte for byte, and the level
digest. Quiet with exit status 0 when all three are equal; otherwise one line per
difference on standard error and exit status 1.

Options:
  --allow-debug  replay a log that holds debug commands (900-905: money, market contents,
                 full depth); without it such a log is refused with exit status 2
  --report       also print the replayed results and statistics, as replay does
)";

// --- files ---

// At most `limit` bytes; more is refused before it is all read.
std::string ReadFile(const std::string& path, std::size_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) BadInput("cannot read " + path + ": " + std::strerror(errno));
  std::string text;
  // Reads in chunks of 65536 bytes, so the size is checked as the text grows and no file size is
  // asked for in advance. That also works for pipes, and at most one chunk beyond the limit is
  // ever held.
  char buffer[1 << 16];
  while (in) {
    in.read(buffer, sizeof buffer);
    // The last read usually comes up short and sets the fail and end flags, yet its bytes count: a
    // file of 70000 bytes arrives as 65536 and then 4464. Appending gcount() before the loop
    // condition is tested again keeps that tail.
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > limit) {
      BadInput(path + ": larger than the limit of " + std::to_string(limit) + " bytes");
    }
  }
  // The loop ends on the end of the file as well as on an error; only bad() tells a real read
  // error from the normal end, where fail() is set too.
  if (in.bad()) BadInput("cannot read " + path + ": " + std::strerror(errno));
  return text;
}

// Whole or untouched, even after a crash: written beside the target, flushed and renamed. A
// recording is made to be handed on: readable by others, as a command-line tool's output is.
void WriteFileAtomically(const std::string& path, const std::string& text) {
  try {
    base::AtomicWriteOptions shared;
    shared.permissions = 0644;
    base::WriteFileAtomically(path, text, shared);
  } catch (const base::AtomicWriteError& e) {
    // Reached only after the level has been played, since the text is built from its results. The
    // run then ends with status 2 and without a report.
    BadInput(e.what());
  }
}

// Scripts and configurations are small; the cap only keeps a wrong path from filling memory.
constexpr std::size_t kMaxInputBytes = simulation::RecordedLevel::MaxTextBytes;

simulation::LevelJson ParseJsonFile(const std::string& path) {
  // Read outside the try block, as ReadFile already reports its own failures with the path; only
  // the parser's exceptions need translating.
  const std::string text = ReadFile(path, kMaxInputBytes);
  try {
    return simulation::LevelJson::parse(text);
  } catch (const simulation::LevelJson::exception& e) {
    BadInput(path + ": malformed JSON: " + e.what());
  }
}

// A configuration's JSON text; malformed text is named as LevelConfig::FromJson names it.
simulation::LevelJson ParseConfigFile(const std::string& path) {
  const std::string text = ReadFile(path, kMaxInputBytes);
  try {
    return simulation::LevelJson::parse(text);
  } catch (const simulation::LevelJson::exception& e) {
    BadInput(path + ": LevelConfig: malformed JSON: " + e.what());
  }
}

// --record replaces a regular file, or makes one: a path that exists as anything else (a
// directory, a FIFO, a device, a symbolic link), or that names one of the run's own inputs,
// is refused before the run. Each input is a path and what it is; an empty path is no input.
void CheckRecordPath(const std::string& path,
                     const std::vector<std::pair<std::string, std::string>>& inputs) {
  namespace fs = std::filesystem;
  std::error_code error;
  // symlink_status looks at the path itself and does not follow a link, so a symbolic link shows
  // up as a link and is refused below, even when it points to a regular file.
  const fs::file_status status = fs::symlink_status(path, error);
  // A missing file may also set the error code, but it is the ordinary case of a new recording.
  // Only other errors, such as a directory that may not be searched, end the command here.
  if (error && status.type() != fs::file_type::not_found) {
    BadInput("--record " + path + ": " + error.message());
  }
  // A path that does not exist yet cannot be one of the inputs that do, so the comparison below is
  // skipped.
  if (status.type() == fs::file_type::not_found) return;
  if (status.type() != fs::file_type::regular) {
    BadInput("--record " + path +
             ": exists and is not a regular file; levelsim replaces only regular files");
  }
  for (const auto& [input, role] : inputs) {
    if (input.empty()) continue;
    // Compares the files and not the spelling of their paths, so "./a.json" and "a.json", or two
    // hard links to one file, count as the same. When an input is missing the call sets the error
    // code and returns false; the error is ignored here because reading that input reports it
    // later.
    if (fs::equivalent(path, input, error)) {
      BadInput("--record " + path + ": is the run's " + role + " (" + input +
               "); record to another file");
    }
  }
}

simulation::RecordedLevel ReadRecordedLevel(const std::string& path) {
  // The byte limit is the format's own, so a file too large for the reader is refused before any
  // parsing.
  const std::string text = ReadFile(path, simulation::RecordedLevel::MaxTextBytes);
  try {
    return simulation::RecordedLevel::Read(text);
  } catch (const simulation::RecordedLevelException& e) {
    BadInput(path + ": " + e.what());
  }
}

// The text of a recorded level, read back with the file's own reader before it is written: a
// level the reader would refuse (a command log beyond its cap, say) is refused here instead.
std::string RecordedLevelText(const std::string& path, const simulation::RecordedLevel& level) {
  std::string text;
  try {
    // Write can refuse a level itself, with std::invalid_argument; that is reported as bad input,
    // like a refusal by the reader below.
    text = level.Write();
  } catch (const std::invalid_argument& e) {
    BadInput(path + ": not written, as levelsim could not read it back: " + e.what());
  }
  try {
    // Two outcomes are kept apart: a reader that refuses the text means status 2, while a text
    // that reads back as a different level means status 3, as no input should cause that. The
    // Failure thrown here is not a RecordedLevelException, so the handler below does not catch it.
    if (!(simulation::RecordedLevel::Read(text) == level)) {
      Fail(kExitInternal, path + ": not written: the recorded level does not read back the same");
    }
  } catch (const simulation::RecordedLevelException& e) {
    BadInput(path + ": not written, as levelsim could not read it back: " + e.what());
  }
  return text;
}

// --- arguments ---

struct Arguments {
  // Arguments that are not options, in their order; each command checks how many it accepts.
  std::vector<std::string> positional;
  // Keyed by the option name with its dashes, such as "--seed". An option that was not given has
  // no entry, which Value reports as nullopt, while "--record=" gives an entry with an empty text.
  std::map<std::string, std::string> values;
  // A flag given twice is stored twice, which does no harm as Has only asks whether it is there.
  std::vector<std::string> flags;
  // Only noted while parsing, so the caller has to test it before it complains about missing
  // arguments. An unknown option beside --help is still an error.
  bool help = false;

  bool Has(const std::string& flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
  }
  std::optional<std::string> Value(const std::string& option) const {
    const auto it = values.find(option);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
};

// Options with a value take it as the next argument or after '='; '--' ends the options.
Arguments ParseArguments(const std::string& command, const std::vector<std::string>& args,
                         const std::vector<std::string>& valueOptions,
                         const std::vector<std::string>& flagOptions) {
  Arguments parsed;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and an empty argument are positional, and so is everything after "--", even when
    // it begins with a dash.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      parsed.positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      parsed.help = true;
      continue;
    }
    std::string name = arg;
    std::optional<std::string> value;
    // Splits at the first '=' only, so "--commands=a=b.txt" gives the name "--commands" and the
    // value "a=b.txt".
    if (const std::size_t eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    if (std::find(valueOptions.begin(), valueOptions.end(), name) != valueOptions.end()) {
      if (!value) {
        if (i + 1 >= args.size()) BadUsage(command, "option " + name + " needs a value");
        // Takes the next argument whatever it looks like and moves the index past it. That is what
        // lets "--contract-price -5" work; it also means "--seed --ticks" makes "--ticks" the
        // seed's text, which ParseWhole then refuses.
        value = args[++i];
      }
      // A second value is refused instead of silently winning over the first, so a run never
      // depends on the order of repeated options.
      if (parsed.values.count(name) != 0) BadUsage(command, "option " + name + " given twice");
      parsed.values[name] = *value;
    } else if (std::find(flagOptions.begin(), flagOptions.end(), name) != flagOptions.end()) {
      if (value) BadUsage(command, "option " + name + " takes no value");
      parsed.flags.push_back(name);
    } else {
      BadUsage(command, "unknown option " + arg);
    }
  }
  return parsed;
}

// Parses a whole number within [min, max], or ends the command with a usage message that names the
// option and the range. T has to be a type std::to_string accepts and a stream reads as a number,
// which rules out the 8-bit integers.
template <typename T>
T ParseWhole(const std::string& command, const std::string& option, const std::string& text, T min,
             T max) {
  // Digits only (after an optional '-'): no spaces, signs, hex or exponents.
  bool ok = !text.empty() && text.size() <= 20;
  // Index of the first digit: 1 after a minus sign, otherwise 0. The size check on the next line
  // then refuses a lone "-", which has no digits.
  const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  ok = ok && text.size() > start;
  for (std::size_t i = start; ok && i < text.size(); ++i) ok = text[i] >= '0' && text[i] <= '9';
  T value{};
  if (ok) {
    std::istringstream in(text);
    in >> value;
    // A number too large for T makes the extraction fail: 4294967296 read as int32_t sets the fail
    // flag instead of wrapping. eof() confirms that the whole text was used.
    ok = !in.fail() && in.eof() && value >= min && value <= max;
    // A stream reads "-1" into an unsigned type without failing and wraps it, so a seed of -1
    // would become 18446744073709551615 and pass the range check. Any minus sign is therefore
    // refused when the range has no negative numbers, including "-0".
    if (start == 1 && min >= T{0}) ok = false;
  }
  if (!ok) {
    BadUsage(command, option + " takes a whole number from " + std::to_string(min) + " to " +
                          std::to_string(max) + ", not '" + text + "'");
  }
  return value;
}

// --- the commands ---

std::string WithoutNewline(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  // Leaves the text without a trailing newline, as main adds exactly one itself; newlines inside a
  // message stay, since the usage hint and the list of differences need them.
  return text;
}

// The set-up used when --setup is absent, and the base for the fields a set-up file leaves out.
// The seed is not set here because Play fills it in. A changed value also has to be changed in the
// "Set-up defaults" paragraph of PlayUsage, which is plain text.
simulation::LevelSetup DefaultSetup() {
  simulation::LevelSetup s;
  s.StartMoney = 3000;
  s.FirstStoreAmount = 16000;
  s.SecondStoreAmount = 5000;
  s.RockClusterCount = 5;
  s.LavaWellCount = 2;
  s.HasBuriedItem = true;
  s.HasStartStore = true;
  s.BackgroundName = "standard";
  return s;
}

// Checks the arguments and all input files before the simulation starts, so a mistake costs no
// long run. The order after that matters too: the recording is written before the report is
// printed, so a report on standard output means the requested recording has been stored.
int Play(const std::vector<std::string>& args) {
  const Arguments a = ParseArguments(
      "play", args, {"--seed", "--setup", "--commands", "--record", "--ticks", "--contract-price"},
      {"--allow-debug"});
  if (a.help) {
    std::cout << PlayUsage();
    return 0;
  }
  if (a.positional.size() != 1) {
    BadUsage("play", a.positional.empty() ? "missing the configuration file"
                                          : "one configuration file, not " +
                                                std::to_string(a.positional.size()) + " arguments");
  }
  const std::string& configPath = a.positional[0];
  const std::optional<std::string> seedText = a.Value("--seed");
  if (!seedText) BadUsage("play", "missing --seed N");
  // The full unsigned 64-bit range is allowed, 0 included, so no value can stand for "not given";
  // a missing seed is caught on its own just above.
  const uint64_t seed = ParseWhole<uint64_t>("play", "--seed", *seedText, 0, UINT64_MAX);

  const std::optional<std::string> recordPath = a.Value("--record");
  if (recordPath) {
    // The optional inputs that were not given are passed as empty paths, which CheckRecordPath
    // skips.
    CheckRecordPath(*recordPath, {{configPath, "configuration"},
                                  {a.Value("--setup").value_or(""), "set-up"},
                                  {a.Value("--commands").value_or(""), "command script"}});
  }

  PlayInput input;
  // The reader of recorded levels' configurations: every member present, no other key, so a
  // member left out or misspelt is named instead of played as 0.
  try {
    input.Config = std::make_shared<const simulation::LevelConfig>(
        simulation::LevelConfigFromJsonStrict(ParseConfigFile(configPath)));
  } catch (const simulation::LevelConfigException& e) {
    BadInput(configPath + ": " + e.what());
  }
  input.Definition = simulation::LevelDefinition::CreateDefault();
  input.Setup = DefaultSetup();
  if (const std::optional<std::string> setupPath = a.Value("--setup")) {
    const simulation::LevelJson object = ParseJsonFile(*setupPath);
    // Looked for before the conversion so that the message can point to --seed. The is_object test
    // comes first because only an object has keys; any other JSON value goes on to
    // LevelSetupFromJson.
    if (object.is_object() && object.contains("Seed")) {
      BadInput(*setupPath + ": LevelSetup.Seed: the seed comes from --seed, not the set-up file");
    }
    try {
      // The current set-up is passed in as the source of defaults, and the result replaces it as a
      // whole.
      input.Setup = simulation::LevelSetupFromJson(object, input.Setup);
    } catch (const simulation::LevelJsonException& e) {
      BadInput(*setupPath + ": " + e.what());
    }
  }
  // Has to come after the set-up file has been applied, since that step assigns the whole
  // structure; from here on the seed is the one from --seed.
  input.Setup.Seed = seed;
  if (const std::optional<std::string> price = a.Value("--contract-price")) {
    // The price per period is a FixedQ16 whole number.
    input.ContractPrice = ParseWhole<int32_t>("play", "--contract-price", *price,
                                              simulation::LevelState::MinContractPrice,
                                              simulation::LevelState::MaxContractPrice);
  }
  if (const std::optional<std::string> ticks = a.Value("--ticks")) {
    // A limit of 0 is a real limit and differs from no limit at all, which leaves MaxTicks unset.
    input.MaxTicks = ParseWhole<int32_t>("play", "--ticks", *ticks, 0, INT32_MAX);
  }
  std::string scriptPath;
  if (const std::optional<std::string> path = a.Value("--commands")) {
    scriptPath = *path;
    try {
      input.Commands = ParseCommandScript(ReadFile(scriptPath, kMaxInputBytes));
    } catch (const CommandScriptException& e) {
      BadInput(scriptPath + ":" + std::to_string(e.Line()) + ": " + e.Reason());
    }
    // Refused here, before the level is generated, and with the script's line number. The whole
    // script is checked, so a debug command on a tick the run would never reach is refused as
    // well.
    if (!a.Has("--allow-debug")) {
      for (const ScriptCommand& c : input.Commands) {
        if (simulation::FindCommand(c.Command.Code)->IsDebug) {
          BadInput(scriptPath + ":" + std::to_string(c.Line) + ": " +
                   simulation::CommandTypeName(c.Command.Code) + " (" +
                   std::to_string(c.Command.Code) +
                   ") is a debug command; pass --allow-debug to issue it");
        }
      }
    }
  }

  // Declared outside the block below, because the simulation it holds is still read for the
  // warning, the recording and the report after the progress line is gone.
  PlayResult result;
  {
    // The block ends this object's life before anything else is printed: its destructor erases the
    // progress line, so the warning and the report do not land on the same terminal row.
    Progress progress("play");
    int32_t estimate = 0;
    try {
      // The qualified name selects the runner's Play, which takes a PlayInput, and not this
      // function. The callback only reads the simulation to show progress.
      result = levelsim::Play(input, [&](const simulation::LevelSimulation& s) {
        const int32_t tick = s.LevelState().Tick;
        // The estimate is refreshed on ticks divisible by 256 and kept in between, so at tick 700
        // the end estimated at tick 512 is still shown. The test for 0 covers the first call,
        // whatever tick it comes at.
        if (estimate == 0 || tick % 256 == 0) {
          // The end moves with an extension or a shortened contract.
          estimate = EstimatedEndTick(s);
          // With --ticks 1000 and an estimated end of 14400 the total becomes 1000, so tick 500
          // shows as 50% and not as 3%.
          if (input.MaxTicks && *input.MaxTicks < estimate) estimate = *input.MaxTicks;
        }
        progress.Update(tick, estimate);
      });
    } catch (const CommandRefusedException& e) {
      BadInput(scriptPath + ":" + std::to_string(e.Line()) + ": " + e.Reason());
    } catch (const simulation::LevelConfigException& e) {
      BadInput(configPath + ": the simulation refuses the configuration: " + e.what());
    } catch (const simulation::LevelModelException& e) {
      BadInput(std::string("the simulation refuses the level: ") + e.what());
    } catch (const simulation::AmountOverflowException& e) {
      BadInput(std::string("the level cannot go on: ") + e.what());
    } catch (const std::invalid_argument& e) {
      // The generation's and the simulation's checks of the configuration and set-up.
      BadInput(std::string("the simulation refuses the level: ") + e.what());
    }
  }
  // Commands come only from a script, so scriptPath is set whenever this count is above zero. It
  // is a warning and not an error: the exit status stays 0.
  if (result.UnissuedCommands > 0) {
    std::cerr << "levelsim: warning: " << scriptPath << ":" << result.FirstUnissuedLine
              << ": the run ended at tick " << result.Simulation->LevelState().Tick << "; "
              << result.UnissuedCommands << " command(s) from this line on were not issued\n";
  }

  const simulation::LevelSimulation& s = *result.Simulation;
  // Computed once and used for both the recording and the report, so the two cannot disagree.
  const simulation::RecordedLevelResults results = simulation::RecordedLevelResults::Of(s);
  if (recordPath) {
    const simulation::RecordedLevel level =
        simulation::RecordedLevel::FromRecorder(*s.Recorder(), input.ContractPrice, results);
    WriteFileAtomically(*recordPath, RecordedLevelText(*recordPath, level));
  }
  std::cout << FormatLevelReport(s, results);
  return 0;
}

// Ends the command with status 1. It serves the exceptions that mean the recorded commands no
// longer fit the level, whereas a refused configuration or set-up goes through BadInput with
// status 2.
[[noreturn]] void DoesNotReplay(const std::string& path, const std::exception& e) {
  Fail(kExitDiffers, path + ": the recording does not replay: " + e.what());
}

// Replays a recorded level with progress; a replay that fails is a recording that does not
// reproduce. The progress line is erased as Fail unwinds, before the message is printed.
std::shared_ptr<simulation::LevelSimulation> ReplayWithProgress(
    const std::string& path, const simulation::RecordedLevel& level, const std::string& label) {
  Progress progress(label);
  try {
    // The recorded end is known, so unlike in Play the total is exact and needs no estimate.
    return level.Replay([&](int32_t tick) { progress.Update(tick, level.EndTick); });
  } catch (const simulation::LevelModelException& e) {
    // Play reports the same exception type as bad input with status 2. Here the commands come from
    // a recording that claims to have been played, so it means the recording does not reproduce.
    // Handlers are tried from top to bottom, and the broad std::invalid_argument stands last so
    // that it cannot take a more specific type derived from it.
    DoesNotReplay(path, e);
  } catch (const simulation::InvalidCommandException& e) {
    DoesNotReplay(path, e);
  } catch (const simulation::CommandNotImplementedException& e) {
    DoesNotReplay(path, e);
  } catch (const std::out_of_range& e) {
    DoesNotReplay(path, e);
  } catch (const simulation::LevelConfigException& e) {
    BadInput(path + ": the simulation refuses the configuration: " + e.what());
  } catch (const simulation::AmountOverflowException& e) {
    BadInput(path + ": the level cannot go on: " + e.what());
  } catch (const std::invalid_argument& e) {
    // The generation's and the simulation's checks of their inputs.
    BadInput(path + ": the simulation refuses the recorded level: " + e.what());
  }
}

int Replay(const std::vector<std::string>& args) {
  const Arguments a = ParseArguments("replay", args, {}, {});
  if (a.help) {
    std::cout << kReplayUsage;
    return 0;
  }
  if (a.positional.size() != 1) BadUsage("replay", "expected one recorded level file");
  const std::string& path = a.positional[0];
  const simulation::RecordedLevel level = ReadRecordedLevel(path);
  const auto simulation = ReplayWithProgress(path, level, "replay");
  // The report shows the results the replay reached; the ones stored in the file are not looked
  // at, as comparing them is left to Verify.
  std::cout << FormatLevelReport(*simulation, simulation::RecordedLevelResults::Of(*simulation));
  return 0;
}

int Verify(const std::vector<std::string>& args) {
  const Arguments a = ParseArguments("verify", args, {}, {"--allow-debug", "--report"});
  if (a.help) {
    std::cout << kVerifyUsage;
    return 0;
  }
  if (a.positional.size() != 1) BadUsage("verify", "expected one recorded level file");
  const std::string& path = a.positional[0];
  const simulation::RecordedLevel level = ReadRecordedLevel(path);
  // Asked before the replay, so a refused log costs no run. Replay has no such check and runs
  // debug commands as recorded.
  if (!a.Has("--allow-debug") &&
      simulation::CommandReplayer::ContainsDebugCommands(level.Commands)) {
    BadInput(path +
             ": the command log holds debug commands (900-905); pass --allow-debug to verify it");
  }
  const auto simulation = ReplayWithProgress(path, level, "verify");
  const simulation::RecordedLevelResults replayed =
      simulation::RecordedLevelResults::Of(*simulation);
  // Printed before the comparison, so that the report is also there when the results differ and
  // the command ends with status 1.
  if (a.Has("--report")) std::cout << FormatLevelReport(*simulation, replayed);
  // The claimed results go first and the replayed ones second; an empty list means that they
  // agree.
  const std::vector<std::string> differences = DescribeResultDifferences(level.Results, replayed);
  if (!differences.empty()) {
    std::string message = path + ": the replay differs from the recording:";
    for (const std::string& d : differences) message += "\n  " + d;
    // All differences go into one message, each on its own indented line, so the "levelsim: "
    // prefix from main appears once.
    Fail(kExitDiffers, message);
  }
  return 0;
}

int Run(const std::vector<std::string>& args) {
  if (args.empty()) BadUsage("", "missing a command");
  const std::string& command = args[0];
  // Everything after the command's name; the check for an empty list above makes the first element
  // certain to exist.
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "--help" || command == "-h") {
    std::cout << kUsage;
    return 0;
  }
  if (command == "help") {
    // Only the first word after "help" counts; further words are ignored.
    if (rest.empty()) {
      std::cout << kUsage;
    } else if (rest[0] == "play") {
      std::cout << PlayUsage();
    } else if (rest[0] == "replay") {
      std::cout << kReplayUsage;
    } else if (rest[0] == "verify") {
      std::cout << kVerifyUsage;
    } else {
      BadUsage("", "no command '" + rest[0] + "'");
    }
    return 0;
  }
  if (command == "play") return Play(rest);
  if (command == "replay") return Replay(rest);
  if (command == "verify") return Verify(rest);
  BadUsage("", "unknown command '" + command + "'");
}

}  // namespace
}  // namespace levelsim

int main(int argc, char** argv) {
  // The simulation's loggers say what went wrong; their routine lines stay out of the way.
  spdlog::set_level(spdlog::level::warn);
  try {
    // Leaves out argv[0], so args[0] is the command.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status = levelsim::Run(args);
    std::cout.flush();
    // Output is buffered, so a full disk or a closed pipe may show only at the flush. Without this
    // test a report that was cut off would still end with status 0.
    if (!std::cout) {
      std::cerr << "levelsim: cannot write the output\n";
      return levelsim::kExitBadInput;
    }
    return status;
  } catch (const levelsim::Failure& f) {
    // Sends out what was already printed, such as the report of verify --report, so that it comes
    // before the error message when both streams go to the same place.
    std::cout.flush();
    std::cerr << "levelsim: " << levelsim::WithoutNewline(f.message) << '\n';
    return f.status;
  } catch (const std::exception& e) {
    // Reached by standard exceptions that no command translated, for example std::bad_alloc.
    std::cout.flush();
    std::cerr << "levelsim: internal error: " << e.what() << '\n';
    return levelsim::kExitInternal;
  }
}
