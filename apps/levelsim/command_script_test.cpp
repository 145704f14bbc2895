// The command scripts of levelsim play: what a line means, and the line number and reason of
// every line that cannot be read.

#include "apps/levelsim/command_script.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/model/command_manifest.h"

namespace levelsim {
namespace {

using simulation::RecordedCommand;

// The script mixes the forms a line may take: leading blanks, tabs, a trailing comment, a CRLF
// ending, names and numeric codes, and a last line without a newline.
TEST(CommandScriptTest, ReadsCommandsWithCommentsBlankLinesAndNames) {
  const std::string script =
      "# a loan first\n"
      "\n"
      "0 2 -1\n"
      "  10\tTakeLoan  -1   # the second\n"
      "10 BuyNextTier -1\r\n"
      "400 AddMoney -1 12.5q\n"
      "400 900 -1 -65536";
  const std::vector<ScriptCommand> commands = ParseCommandScript(script);
  ASSERT_EQ(commands.size(), 5u);
  EXPECT_EQ(commands[0].Line, 3);
  EXPECT_EQ(commands[0].Command, RecordedCommand(0, 2, -1, {}));
  EXPECT_EQ(commands[1].Line, 4);
  EXPECT_EQ(commands[1].Command, RecordedCommand(10, 2, -1, {}));
  EXPECT_EQ(commands[2].Command, RecordedCommand(10, 155, -1, {}));
  // With the q suffix the argument is scaled by 65536: 12.5 x 65536 = 819200.
  EXPECT_EQ(commands[3].Command, RecordedCommand(400, 900, -1, {819200}));
  EXPECT_EQ(commands[4].Line, 7);
  // Without the suffix the integer is taken as the raw value, so -65536 stays as it is, which as a
  // FixedQ16 means -1.0.
  EXPECT_EQ(commands[4].Command, RecordedCommand(400, 900, -1, {-65536}));
  EXPECT_TRUE(ParseCommandScript("").empty());
  EXPECT_TRUE(ParseCommandScript("# nothing\n\n   \n").empty());
}

TEST(CommandScriptTest, FixedQ16DecimalsConvertExactlyAndTruncateTowardZero) {
  struct Case {
    const char* text;
    // Holds nullopt where the text must be refused. A refusal has to stay distinct from a valid
    // raw value of 0, which the first case expects.
    std::optional<int32_t> raw;
  };
  // The limits are asymmetric, as in any 32-bit two's complement value: -32768q fits exactly,
  // while 32768q would need raw 2147483648, one more than the maximum. The largest decimal
  // accepted here is 32768 - 2^-16. The pair around 2^-16 shows that the sixteenth decimal digit
  // still counts and that nothing is rounded up.
  const std::vector<Case> cases = {
      {"0q", 0},
      {"1q", 65536},
      {"-1q", -65536},
      {"12.5q", 819200},
      {"0.0625q", 4096},
      {"0.12q", 7864},             // 7864.32 truncated
      {"-0.12q", -7864},           // toward zero, as the configuration reader does
      {"0.0000152587890625q", 1},  // exactly 2^-16
      {"0.0000152587890624q", 0},  // just below
      {"32767.9999847412109375q", std::numeric_limits<int32_t>::max()},
      {"-32768q", std::numeric_limits<int32_t>::min()},
      {"32768q", std::nullopt},
      {"100000q", std::nullopt},
      {"1.q", std::nullopt},
      {".5q", std::nullopt},
      {"q", std::nullopt},
      {"1e3q", std::nullopt},
      {"12", 12},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"2147483647", std::numeric_limits<int32_t>::max()},
      {"2147483648", std::nullopt},
      {"1.5", std::nullopt},
      {"0x10", std::nullopt},
      {"+1", std::nullopt},
      {"-", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseScriptArgument(c.text), c.raw);
  }
  // Agrees with the FixedQ16 conversion of the configuration for values a double holds.
  for (const char* text : {"0.3", "2.75", "-17.001", "250.0001"}) {
    SCOPED_TRACE(text);
    // Truncation shows in these values: 0.3 x 65536 = 19660.8 must give 19660, and -17.001 x 65536
    // = -1114177.536 must give -1114177. Rounding to nearest would miss both.
    EXPECT_EQ(ParseScriptArgument(std::string(text) + "q"),
              simulation::FixedQ16::FromDouble(std::stod(text)).raw);
  }
}

TEST(CommandScriptTest, RefusesBadLinesNamingTheLine) {
  struct Case {
    const char* name;
    // A string_view with an explicit length, because one script contains a NUL byte. Built from a
    // plain literal it would end before that byte, and the case would test a valid line.
    std::string_view script;
    int32_t line;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"too few fields", "0 2\n", 1, "expected 'tick code target [args...]', found 2 fields"},
      {"negative tick", "\n-1 2 -1\n", 2, "the tick '-1' is not a whole number from 0 on"},
      {"tick not a number", "x 2 -1", 1, "the tick 'x' is not a whole number from 0 on"},
      {"ticks decrease", "5 2 -1\n4 2 -1\n", 2,
       "tick 4 comes before the tick 5 of line 1 (ticks must not decrease)"},
      {"unknown name", "0 TakeLoans -1", 1, "unknown command code 'TakeLoans'"},
      {"undefined code", "0 7 -1", 1, "command 7 cannot be issued by this build"},
      {"target given", "0 2 3", 1, "command TakeLoan (2) takes no target: write -1, not 3"},
      {"bad target", "0 2 x", 1, "the target 'x' is not an index or -1"},
      {"NUL byte after the target", std::string_view("0 2 -1\0", 7), 1,
       "column 7 holds the control character U+0000 (a NUL byte); a script is plain text with "
       "fields separated by spaces or tabs"},
      {"escape in a comment's line", "0 2 -1 \x1b[0m # colour", 1,
       "column 8 holds the control character U+001B; a script is plain text with fields "
       "separated by spaces or tabs"},
      {"argument missing", "0 AddMoney -1", 1, "command AddMoney (900) takes 1 argument, not 0"},
      {"argument extra", "0 TakeLoan -1 5", 1, "command TakeLoan (2) takes 0 arguments, not 1"},
      {"bad argument", "0 AddMoney -1 12,5q", 1,
       "argument 1 '12,5q' is neither a 32-bit integer nor a FixedQ16 decimal like 12.5q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ParseCommandScript(c.script);
      // Reached when the parser returns normally. Without it a script that is wrongly accepted
      // would pass the test, since the expectations sit in the handler.
      ADD_FAILURE() << "accepted";
    } catch (const CommandScriptException& e) {
      EXPECT_EQ(e.Line(), c.line);
      EXPECT_EQ(e.Reason(), c.reason);
      EXPECT_EQ(std::string(e.what()), "line " + std::to_string(c.line) + ": " + c.reason);
    }
  }
}

TEST(CommandScriptTest, EveryBuiltCommandOfTheManifestCanBeWrittenByNameAndNoOther) {
  for (const simulation::CommandInfo& info : simulation::AllCommands()) {
    SCOPED_TRACE(info.Name);
    // The name must resolve for commands that are not built as well; those are refused later, when
    // a whole line is parsed.
    EXPECT_EQ(ParseCommandCode(info.Name), info.Code);
    // A line of the command's shape: a target 0 where it takes one, arguments of 1.0.
    std::string line = "0 " + std::string(info.Name) +
                       (info.Target == simulation::CommandTarget::None ? " -1" : " 0");
    // The argument count comes from the manifest, so an unbuilt command gets a line of the right
    // shape too and a wrong count cannot be the cause of its refusal.
    for (int32_t i = 0; i < info.ArgCount(); ++i) line += " 1q";
    if (info.IsBuilt) {
      const std::vector<ScriptCommand> commands = ParseCommandScript(line);
      ASSERT_EQ(commands.size(), 1u);
      EXPECT_EQ(commands[0].Command.ShapeFault(), std::nullopt);
    } else {
      EXPECT_THROW(ParseCommandScript(line), CommandScriptException);
    }
  }
}

}  // namespace
}  // namespace levelsim
