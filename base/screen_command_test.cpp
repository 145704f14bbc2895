// The automation channel's lines: every command reads back as written, and a line that is not a
// command is refused with the field named.
#include "base/screen_command.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace base {
namespace {

using Op = ScreenCommand::Op;

// Compares the JSON of the command with the JSON of what was read from it. A field that ToJson
// forgot would be missing from both and pass unnoticed, which is why some values are also checked
// directly after the loop.
TEST(ScreenCommandTest, EachCommandReadsBackAsWritten) {
  ScreenCommand drag;
  drag.op = Op::Drag;
  drag.x = 10.5f;
  drag.y = 20;
  drag.toX = 300;
  // A negative position is valid: coordinates are limited by magnitude only.
  drag.toY = -4;
  drag.steps = 12;
  drag.button = 1;
  ScreenCommand key;
  key.op = Op::Key;
  key.key = "Escape";
  key.action = ScreenCommand::KeyAction::Down;
  ScreenCommand wait;
  wait.op = Op::Wait;
  wait.text = "Period 2";
  wait.contains = true;
  wait.reachable = true;
  wait.scene = "Game";
  wait.still = 10;
  wait.seconds = 2.5;
  ScreenCommand shot;
  shot.op = Op::Shot;
  shot.path = "/tmp/a b.png";
  shot.scale = 0.5f;
  ScreenCommand text;
  text.op = Op::Text;
  // Text beyond ASCII, which ToJson writes as plain UTF-8 without escapes.
  text.text = "名前";
  ScreenCommand pace;
  pace.op = Op::Pace;
  pace.rate = 4;
  ScreenCommand views;
  views.op = Op::Record;
  views.views = true;
  for (const ScreenCommand& c :
       {drag, key, wait, shot, text, pace, views, ScreenCommand::Click(1, 2)}) {
    SCOPED_TRACE(c.ToJson());
    const ScreenCommand back = ScreenCommand::FromJson(c.ToJson());
    EXPECT_EQ(back.op, c.op);
    EXPECT_EQ(back.ToJson(), c.ToJson());
  }
  const ScreenCommand back = ScreenCommand::FromJson(wait.ToJson());
  EXPECT_TRUE(back.contains && back.reachable && !back.gone);
  EXPECT_EQ(back.scene, "Game");
  EXPECT_EQ(back.still, 10);
  EXPECT_DOUBLE_EQ(back.seconds, 2.5);
  EXPECT_FLOAT_EQ(ScreenCommand::FromJson(pace.ToJson()).rate, 4.0f);
  EXPECT_TRUE(ScreenCommand::FromJson(views.ToJson()).views);
  // Covers the absent flag, the form ToJson itself uses for false.
  EXPECT_FALSE(ScreenCommand::FromJson(R"({"op":"record"})").views);
}

// Each line must throw std::invalid_argument with a message containing the given words. Matching a
// part leaves the prefix and the rest of the wording free to change. The largest unsigned 64-bit
// number is among them because it would turn into -1 if read as signed, and the last line passes
// the byte limit through its text alone.
TEST(ScreenCommandTest, ALineThatIsNotACommandIsRefusedNamingWhy) {
  const struct {
    std::string line;
    std::string names;
  } cases[] = {
      {"", "not a JSON object"},
      {"[1]", "not a JSON object"},
      {R"({"op":"jump"})", "unknown op"},
      {R"({"op":"click","x":"12"})", "x is not a number"},
      {R"({"op":"click","x":1e300})", "x is out of range"},
      {R"({"op":"click","button":3})", "button is out of range"},
      {R"({"op":"drag","steps":0})", "steps is out of range"},
      {R"({"op":"frames","frames":18446744073709551615})", "frames is out of range"},
      {R"({"op":"frames","frames":-1})", "frames is out of range"},
      {R"({"op":"key"})", "no key"},
      {R"({"op":"key","key":"X","action":"hold"})", "unknown key action"},
      {R"({"op":"wait","seconds":5})", "neither text, scene nor stillness"},
      {R"({"op":"wait","still":-1})", "still is out of range"},
      {R"({"op":"wait","text":"a","seconds":-1})", "seconds is out of range"},
      {R"({"op":"shot"})", "no path"},
      {R"({"op":"shot","path":"a.png","scale":0})", "scale is out of range"},
      {R"({"op":"resize","width":100})", "no size"},
      {R"({"op":"pace","rate":0.5})", "rate is out of range"},
      {R"({"op":"pace","rate":9})", "rate is out of range"},
      {R"({"op":"record","views":1})", "views is not true or false"},
      {R"({"op":"resize","width":100,"height":99999})", "height is out of range"},
      {"{\"op\":\"text\",\"text\":\"" + std::string(ScreenCommand::kMaxLineBytes, 'a') + "\"}",
       "longer than"},
  };
  for (const auto& c : cases) {
    // Cut to 80 characters, or a failure on the oversized line would print more than 64 KiB.
    SCOPED_TRACE(c.line.substr(0, 80));
    try {
      ScreenCommand::FromJson(c.line);
      // Reached only when FromJson did not throw. It records the failure and lets the loop go on
      // to the remaining lines.
      ADD_FAILURE() << "read";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
    }
  }
}

TEST(ScreenCommandTest, AReplyCarriesItsRecord) {
  ScreenReply reply;
  reply.ok = false;
  reply.error = "not shown within 2 s";
  reply.frame = 90;
  // An otherwise default record is enough: zero sizes and an empty element list are valid to read
  // back.
  reply.record = ScreenRecord{};
  reply.record->scene = "Menu";
  const ScreenReply back = ScreenReply::FromJson(reply.ToJson());
  EXPECT_FALSE(back.ok);
  EXPECT_EQ(back.error, reply.error);
  EXPECT_EQ(back.frame, 90);
  // ASSERT rather than EXPECT, because the next check dereferences the record and must not run
  // without one.
  ASSERT_TRUE(back.record);
  EXPECT_EQ(back.record->scene, "Menu");
  EXPECT_FALSE(ScreenReply::FromJson(R"({"ok":true,"error":"","frame":1})").record);
  // A number is not accepted for a boolean, even 1.
  EXPECT_THROW(ScreenReply::FromJson(R"({"ok":1,"error":"","frame":1})"), std::invalid_argument);
}

}  // namespace
}  // namespace base
