// Text fields: the order of delegate calls, events and the keyboard; UTF-16 change ranges;
// keyboard frame notifications; secure entry in the dump; the accessory toolbar.

#include "platform/phone/text_field.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/utf16.h"
#include "platform/phone/keyboard.h"
#include "platform/phone/notification_center.h"
#include "platform/phone/toolbar.h"
#include "platform/phone/window.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_ui/phone_ui.h"

namespace platform::phone {
namespace {

using testing_support::Type;

// Writes the begin, change and end calls to a log owned by the test, and keeps the change ranges
// apart so they can be compared as values. `log` has no default, so it must be set before the
// field calls in.
struct Recorder : TextFieldDelegate {
  std::vector<std::string>* log;
  std::size_t maxUnits = 100;
  std::vector<Utf16Range> ranges;
  bool ShouldBeginEditing(TextField&) override {
    log->push_back("should-begin");
    return true;
  }
  void DidBeginEditing(TextField& f) override {
    // The entry records whether the field is already the responder at this point, which pins the
    // order of the two steps.
    log->push_back(f.IsFirstResponder() ? "did-begin(responder)" : "did-begin");
  }
  bool ShouldChangeCharacters(TextField& f, Utf16Range r, const std::string& repl) override {
    // f.Text() is still the text before the change, so the first typed letter logs nothing after
    // the last colon.
    log->push_back("should-change:" + repl + ":" + f.Text());
    ranges.push_back(r);
    // The length the text would have after the change. With "登😀a" (4 units) and an inserted "😀"
    // (2), the result 6 is over a limit of 5 and the change is refused.
    return base::Utf16Length(f.Text()) - r.length + base::Utf16Length(repl) <= maxUnits;
  }
  void DidEndEditing(TextField&) override { log->push_back("did-end"); }
};

// A window with one field, wired so that delegate calls, actions and notifications land in one log
// in the order they happen. The lambdas capture `this`, so a Form must stay where it was built.
// Members are destroyed in reverse order, so the tokens go first and the log last.
struct Form {
  std::vector<std::string> log;
  Recorder delegate;
  std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 375, 667});
  std::shared_ptr<TextField> field = std::make_shared<TextField>(Rect{20, 100, 300, 40});
  std::vector<ObserverToken> tokens;
  Form() {
    delegate.log = &log;
    window->MakeKeyAndVisible();
    window->AddSubview(field);
    field->SetDelegate(&delegate);
    field->AddTarget(kControlEventEditingChanged, [this](Control& c) {
      log.push_back("changed:" + static_cast<TextField&>(c).Text());
    });
    tokens.push_back(NotificationCenter::Default().AddObserver(
        kTextFieldTextDidChange, field.get(),
        [this](const Notification&) { log.push_back("notified"); }));
    tokens.push_back(NotificationCenter::Default().AddObserver(
        kKeyboardWillShow, nullptr, [this](const Notification&) { log.push_back("keyboard"); }));
  }
};

TEST(TextFieldTest, BeginAndTypeInTheOrderOfThePhone) {
  testing_support::PhoneTestEnvironment env;
  Form f;
  // Type also gives the field the focus, which is why the log opens with the begin entries.
  ASSERT_TRUE(Type(f.field.get(), "a"));
  EXPECT_EQ(f.log, (std::vector<std::string>{"should-begin", "did-begin(responder)", "keyboard",
                                             "should-change:a:", "changed:a", "notified"}));
  f.log.clear();
  EXPECT_TRUE(f.field->ResignFirstResponder());
  // The end event has no target and the hide notification no observer in this form, so the
  // delegate's entry stands alone.
  EXPECT_EQ(f.log, (std::vector<std::string>{"did-end"}));
  EXPECT_FALSE(Keyboard::Visible());
}

TEST(TextFieldTest, ChangeRangesCountUtf16UnitsAndTheDelegateMayRefuse) {
  testing_support::PhoneTestEnvironment env;
  Form f;
  f.delegate.maxUnits = 5;
  ASSERT_TRUE(Type(f.field.get(), "登😀a"));
  // Each character arrives as its own insertion at the end. "登" takes one unit and "😀" two, so the
  // insertions start at 0, 1 and 3.
  EXPECT_EQ(f.delegate.ranges, (std::vector<Utf16Range>{{0, 0}, {1, 0}, {3, 0}}));
  EXPECT_EQ(base::Utf16Length(f.field->Text()), 4u);
  EXPECT_FALSE(Type(f.field.get(), "😀"));  // 6 units would pass 5
  EXPECT_EQ(f.field->Text(), "登😀a");
  // This removes the "a" at {3, 1}, leaving the surrogate pair at the end for the next call.
  EXPECT_TRUE(f.field->DeleteBackward());
  EXPECT_TRUE(f.field->DeleteBackward());  // the emoji's pair goes at once
  EXPECT_EQ(f.delegate.ranges.back(), (Utf16Range{1, 2}));
  EXPECT_EQ(f.field->Text(), "登");
  // "登" is one unit long and the range would end at 2, so it is refused before the delegate is
  // asked.
  EXPECT_FALSE(f.field->ReplaceCharacters({1, 1}, "x"));  // past the end
  // Setting the text in code asks nobody.
  f.log.clear();
  f.field->SetText("13800138000");
  EXPECT_TRUE(f.log.empty());
}

TEST(TextFieldTest, KeyboardPostsItsFramesInWindowCoordinates) {
  testing_support::PhoneTestEnvironment env(Value{{"screen", {{"bounds", {568, 320}}}}});
  std::vector<std::pair<std::string, Value>> seen;
  std::vector<ObserverToken> tokens;
  for (const char* name : {kKeyboardWillShow, kKeyboardWillHide}) {
    tokens.push_back(NotificationCenter::Default().AddObserver(
        name, nullptr,
        [&seen](const Notification& n) { seen.emplace_back(n.name, n.userInfo["frameEnd"]); }));
  }
  auto a = std::make_shared<TextField>();
  auto b = std::make_shared<TextField>();
  Keyboard::SetAutoShow(true, 162);
  ASSERT_TRUE(a->BecomeFirstResponder());
  ASSERT_TRUE(b->BecomeFirstResponder());  // the keyboard stays up between fields
  EXPECT_TRUE(b->EndEditing(true));
  // Three focus changes give two posts: moving from `a` to `b` sends neither a hide nor a second
  // show.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, kKeyboardWillShow);
  // The screen is 320 high and the keyboard 162, so its top is at 320 - 162 = 158. The hidden
  // frame keeps its size and starts at 320, just below the screen.
  EXPECT_EQ(seen[0].second, (Value{0, 158, 568, 162}));
  EXPECT_EQ(seen[1].first, kKeyboardWillHide);
  EXPECT_EQ(seen[1].second, (Value{0, 320, 568, 162}));
  Keyboard::Show({0, 100, 375, 216});
  // A frame passed in by hand is posted as given, not stretched to the 568 wide screen.
  EXPECT_EQ(seen.back().second, (Value{0, 100, 375, 216}));
  EXPECT_EQ(Keyboard::Frame(), (Rect{0, 100, 375, 216}));
}

TEST(TextFieldTest, SecureTextIsDotsOnScreenAndInTheDump) {
  testing_support::PhoneTestEnvironment env;
  Form f;
  f.field->SetSecureTextEntry(true);
  f.field->SetIdentifier("Form.password");
  ASSERT_TRUE(Type(f.field.get(), "pa55密"));
  // Masking affects what is shown only; Text() still returns what was typed.
  EXPECT_EQ(f.field->Text(), "pa55密");
  std::string dump = testing_support::DumpTree(f.window.get());
  EXPECT_EQ(dump.find("pa55"), std::string::npos) << dump;
  // Five dots for five characters, although "密" alone takes three bytes in UTF-8.
  EXPECT_NE(dump.find("\"\u2022\u2022\u2022\u2022\u2022\""), std::string::npos) << dump;
}

TEST(TextFieldTest, AccessoryToolbarButtonEndsEditing) {
  testing_support::PhoneTestEnvironment env;
  Form f;
  auto bar = std::make_shared<Toolbar>(Rect{0, 0, 375, Toolbar::kHeight});
  bar->SetItems({BarButtonItem::FlexibleSpace(), BarButtonItem::Titled(
                                                     "完成",
                                                     [] {
                                                       // The handler holds no pointer to the field; it ends
                                                       // editing for whichever view has the focus when the
                                                       // button is tapped.
                                                       if (View* r = View::CurrentFirstResponder())
                                                         r->ResignFirstResponder();
                                                     },
                                                     "Form.done")});
  f.field->SetInputAccessoryView(bar);
  ASSERT_TRUE(testing_support::Tap(f.field.get()));
  EXPECT_TRUE(f.field->IsFirstResponder());
  // Item 0 is the flexible space, so the button is item 1.
  Button* done = bar->ItemButton(1);
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->CurrentTitle(), "完成");
  // The flexible space takes up the slack and pushes the button right until 8 points remain: its
  // right edge is at 367.
  EXPECT_EQ(done->Frame().MaxX(), 375 - 8);
  // The accessory is not in the window's view tree, so the search starts from the bar itself.
  EXPECT_TRUE(testing_support::Tap(testing_support::Find(bar.get(), "Form.done")));
  EXPECT_FALSE(f.field->IsFirstResponder());
}

}  // namespace
}  // namespace platform::phone
