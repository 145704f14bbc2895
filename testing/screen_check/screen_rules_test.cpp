#include "testing/screen_check/screen_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "testing/screen_check/finding_list.h"

namespace testing_support {
namespace {

using base::ScreenColor;
using base::ScreenControl;
using base::ScreenElement;
using base::ScreenRecord;
using base::ScreenRect;
using base::ScreenText;

// A 1920 x 1080 window (the reference size) on which a test places a few elements.
class ScreenRulesTest : public ::testing::Test {
 protected:
  ScreenRulesTest() {
    record_.width = 1920;
    record_.height = 1080;
  }

  int Panel(ScreenRect rect, ScreenColor color = {40, 40, 40, 255}, int parent = -1) {
    ScreenElement e;
    e.path = "Root/Panel" + std::to_string(record_.elements.size());
    e.kind = "Image";
    e.rect = e.visible = rect;
    e.color = color;
    e.parent = parent;
    return Push(e);
  }

  int Text(std::string value, ScreenRect rect, int parent = -1, float font = 30.0f,
           ScreenColor color = {255, 255, 255, 255}) {
    ScreenElement e;
    e.path = "Root/Text" + std::to_string(record_.elements.size());
    e.kind = "Text";
    e.rect = e.visible = rect;
    e.color = color;
    e.parent = parent;
    e.text = ScreenText{std::move(value), font, rect, true};
    return Push(e);
  }

  // A button's background image and its label, both pressing the button.
  int Button(const std::string& name, ScreenRect rect, std::string label, int parent = -1) {
    ScreenElement image;
    image.path = "Root/" + name;
    image.kind = "Image";
    image.rect = image.visible = rect;
    image.parent = parent;
    image.control = ScreenControl{"button", next_++, image.path, true};
    image.reachable = true;
    const int at = Push(image);
    if (!label.empty()) {
      ScreenElement text = record_.elements[static_cast<std::size_t>(at)];
      text.path += "/Label";
      text.kind = "Text";
      text.parent = at;
      text.text = ScreenText{std::move(label), 30.0f, rect, true};
      text.color = {255, 255, 255, 255};
      Push(text);
    }
    return at;
  }

  int Push(const ScreenElement& e) {
    record_.elements.push_back(e);
    return static_cast<int>(record_.elements.size()) - 1;
  }

  ScreenElement& At(int index) { return record_.elements[static_cast<std::size_t>(index)]; }

  std::vector<ScreenFinding> Check(const ScreenPixels* pixels = nullptr) {
    return ScreenRules::Check(record_, pixels, {"menu", "de", &keys_});
  }

  std::vector<std::string> Rules(const ScreenPixels* pixels = nullptr) {
    std::vector<std::string> rules;
    for (const ScreenFinding& f : Check(pixels)) rules.push_back(f.rule + " " + f.element);
    return rules;
  }

  ScreenRecord record_;
  std::set<std::string, std::less<>> keys_{"menu.play", "common.ok"};
  int32_t next_ = 1;
};

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(ScreenRulesTest, AWellPlacedScreenHasNoFinding) {
  const int panel = Panel({500, 200, 900, 600});
  Text("Settings", {600, 220, 700, 60}, panel);
  Button("Play", {600, 400, 300, 80}, "Play", panel);
  Button("Quit", {1000, 400, 300, 80}, "Quit", panel);
  EXPECT_THAT(Rules(), IsEmpty());
}

TEST_F(ScreenRulesTest, ATextCutByItsBoxOrTooSmallIsFoundWithItsNumbers) {
  const int cut = Text("Annehmen", {100, 100, 150, 40});
  At(cut).text->fits = false;
  At(cut).text->extent = {100, 100, 174, 40};
  Text("tiny", {100, 300, 150, 40}, -1, 8.0f);
  Text("big enough", {100, 500, 150, 40}, -1, 10.0f);
  const std::vector<ScreenFinding> found = Check();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(
      found[0].Line(),
      "menu / de / Root/Text0: text-fit: \"Annehmen\" runs past its box at the right by 24 px "
      "(font 30 px)");
  EXPECT_EQ(found[1].rule, "text-size");
  EXPECT_NE(found[1].detail.find("8.0 px"), std::string::npos) << found[1].detail;
}

TEST_F(ScreenRulesTest, ALongTextIsQuotedShortWithoutCuttingACharacter) {
  // 39 bytes of ASCII, then three-byte characters: the cut falls after the first of them.
  const std::string text = std::string(39, 'a') + "\u3042\u3044\u3046";
  const int cut = Text(text, {100, 100, 150, 40});
  At(cut).text->fits = false;
  const std::vector<ScreenFinding> found = Check();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].detail.substr(0, 47), "\"" + std::string(39, 'a') + "\u3042...\"");
}

TEST_F(ScreenRulesTest, FontSizesAreJudgedAtTheReferenceHeight) {
  // 8 px in a 720-pixel window is 12 px at 1080: big enough.
  record_.width = 1280;
  record_.height = 720;
  Text("small window", {10, 10, 200, 30}, -1, 8.0f);
  Text("too small", {10, 100, 200, 30}, -1, 6.0f);
  EXPECT_THAT(Rules(), ElementsAre("text-size Root/Text1"));
}

TEST_F(ScreenRulesTest, AWrapThatLeavesOneCharacterAloneOrStartsALineBadlyIsFound) {
  struct Case {
    const char* name;
    const char* value;
    std::vector<std::string> lines;
    std::vector<std::string> rules;
  };
  const Case cases[] = {
      {"a kana alone", "ログインする", {"ログインす", "る"}, {"lone-char"}},
      {"a kana with its full stop", "開始します。", {"開始しま", "す。"}, {"lone-char"}},
      {"a hangul syllable", "로그인하기", {"로그인하", "기"}, {"lone-char"}},
      {"a digit after a space", "Level 5", {"Level", "5"}, {"lone-char"}},
      {"a letter and its parenthesis", "Runde (a)", {"Runde", "(a)"}, {"lone-char"}},
      {"a paragraph's last line",
       "Erste Zeile\nzweite Zeile x",
       {"Erste Zeile", "zweite Zeile", "x"},
       {"lone-char"}},
      {"a small kana starting a line", "チェック", {"チェ", "ック"}, {"line-start"}},
      {"the prolonged sound mark starting a line",
       "データのセーブ",
       {"データのセ", "ーブ"},
       {"line-start"}},
      {"a full stop alone", "保存しました。", {"保存しました", "。"}, {"line-start"}},
      {"a balanced break", "ゲームを開始する", {"ゲームを", "開始する"}, {}},
      {"two letters on the last line", "Начать игру за", {"Начать игру", "за"}, {}},
      {"one line", "5", {"5"}, {}},
      {"the text's own line break", "Runde\n2", {"Runde", "2"}, {}},
      {"a text cut short, its lines its value", "ログインし\nて…", {"ログインし", "て…"}, {}},
      {"lines that are not its text", "ログインする", {"ログイン", "す"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record_.elements.clear();
    const int text = Text(c.value, {100, 100, 400, 120});
    At(text).text->lines = c.lines;
    std::vector<std::string> rules;
    for (const ScreenFinding& f : Check()) rules.push_back(f.rule);
    EXPECT_EQ(rules, c.rules);
  }
}

TEST_F(ScreenRulesTest, AWrapFindingShowsTheTextsLines) {
  At(Text("ログインする", {100, 100, 400, 120})).text->lines = {"ログインす", "る"};
  At(Text("チェック", {100, 300, 400, 120})).text->lines = {"チェ", "ック"};
  const std::vector<ScreenFinding> found = Check();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].Line(),
            "menu / de / Root/Text0: lone-char: [\"ログインす\", \"る\"] wraps its last character "
            "onto a line of its own");
  EXPECT_EQ(found[1].Line(),
            "menu / de / Root/Text1: line-start: line 2 of [\"チェ\", \"ック\"] starts with a "
            "character that never starts a line");
}

TEST_F(ScreenRulesTest, OverlappingControlsAreFoundOnceAPairWithTheOverlap) {
  const int panel = Panel({500, 200, 900, 700});
  Button("Quit", {600, 500, 400, 100}, "Quit to menu", panel);
  Button("Borrow", {600, 576, 400, 100}, "Borrow", panel);  // 24 px into Quit
  Button("Apart", {1050, 300, 200, 100}, "Apart", panel);
  const std::vector<ScreenFinding> found = Check();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].Line(),
            "menu / de / Root/Borrow: overlap: \"Borrow\" overlaps Root/Quit (\"Quit to menu\") by "
            "24 px");
}

TEST_F(ScreenRulesTest, ControlsThatCannotTakeInputOrHoldEachOtherDoNotOverlap) {
  const int a = Button("List", {100, 100, 600, 600}, "List");
  const int inside = Button("List/Row", {120, 120, 500, 80}, "Row");
  const int dim = Button("Dimmed", {100, 300, 300, 80}, "Dimmed");
  At(dim).control->interactable = false;
  At(dim).reachable = false;
  At(dim + 1).control->interactable = false;
  At(dim + 1).reachable = false;
  // A blocker over the whole window takes every press: it is not beside the others.
  Button("Blocker", {0, 0, 1920, 1080}, "");
  At(static_cast<int>(record_.elements.size()) - 1).kind = "Image";
  (void)a;
  (void)inside;
  std::vector<std::string> rules = Rules();
  // The blocker has no label: that is its own rule, not an overlap.
  EXPECT_THAT(rules, ElementsAre("no-label Root/Blocker"));
}

TEST_F(ScreenRulesTest, TextsOverEachOtherAreFoundUnlessAPanelBetweenHidesTheLower) {
  Text("Timed objects", {860, 260, 80, 16});
  Text("Tier 2", {895, 264, 40, 16});  // 12 px down into the first
  Text("Behind", {100, 600, 200, 40});
  Panel({50, 550, 400, 200});  // an opaque popup over it
  Text("In front", {120, 610, 200, 40});
  const std::vector<ScreenFinding> found = Check();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].Line(),
            "menu / de / Root/Text1: text-overlap: \"Tier 2\" is drawn over Root/Text0 (\"Timed "
            "objects\") by 12 px");
}

TEST_F(ScreenRulesTest, ControlsAndTextsOutsideTheirPanelOrTheWindowAreFound) {
  const int panel = Panel({500, 200, 600, 400});
  Button("Borrow", {550, 560, 300, 80}, "Borrow", panel);  // 40 px below the panel
  Text("Off the edge", {1800, 20, 200, 40});               // 80 px past the right
  // A text's box may be wider than its panel where its glyphs are not.
  const int column = Panel({1200, 300, 80, 300});
  const int year = Text("1902", {1190, 320, 100, 30}, column);
  At(year).text->extent = {1220, 320, 40, 30};
  // A small icon is not the panel of a text beside it.
  const int icon = Panel({100, 900, 40, 40});
  Text("Beside the icon", {100, 900, 300, 40}, icon);
  const std::vector<ScreenFinding> found = Check();
  // The button's label lies in the button, its own panel: the button is the one found.
  ASSERT_EQ(found.size(), 2u) << found[0].Line();
  EXPECT_EQ(found[0].Line(),
            "menu / de / Root/Borrow: outside-panel: runs past its panel Root/Panel0 at the bottom "
            "by 40 px");
  EXPECT_EQ(found[1].Line(),
            "menu / de / Root/Text3: outside-window: runs past the window's right edge by 80 px");
  EXPECT_EQ(year, 5);
}

// A web page or a text view shows a viewport of a page that scrolls: the page is judged where
// the viewport shows it, as a table's rows are, not at its whole length; as a plain text the same
// glyphs are cut and run past the window.
TEST_F(ScreenRulesTest, AScrollingPageIsMeasuredOnlyWhereItsViewportShowsIt) {
  const auto page = [this](bool scrolls, ScreenRect viewport, int parent) {
    const int at = Text("1. Terms of service", viewport, parent, 16.0f, {0, 0, 0, 255});
    At(at).text->extent = {viewport.x + 8, viewport.y - 400, viewport.width - 16, 2400};
    At(at).text->fits = false;
    At(at).text->scrolls = scrolls;
    return at;
  };
  const int panel = Panel({500, 200, 700, 600}, {255, 255, 255, 255});
  page(true, {506, 290, 688, 500}, panel);
  EXPECT_THAT(Rules(), IsEmpty());

  record_.elements.clear();
  const int framed = Panel({500, 200, 700, 600}, {255, 255, 255, 255});
  page(false, {506, 290, 688, 500}, framed);
  EXPECT_THAT(Rules(), ElementsAre("text-fit Root/Text1", "outside-window Root/Text1"));

  // Where it shows, a page is still held to its panel: a viewport 40 px below it is found.
  record_.elements.clear();
  const int low = Panel({500, 200, 700, 600}, {255, 255, 255, 255});
  page(true, {506, 340, 688, 500}, low);
  const std::vector<ScreenFinding> found = Check();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].Line(),
            "menu / de / Root/Text1: outside-panel: runs past its panel Root/Panel0 at the bottom "
            "by 40 px");
}

TEST_F(ScreenRulesTest, AButtonNeedsATextOrAnImageOfItsOwn) {
  Button("Blank", {100, 100, 200, 80}, "");
  Button("Spaces", {400, 100, 200, 80}, "  ");
  Button("Arrow", {100, 300, 80, 80}, "<");  // a sign is a label
  // A toggle's label is the text beside it.
  const int toggle = Button("Toggle", {400, 300, 40, 40}, "");
  At(toggle).control->kind = "toggle";
  Text("Full screen", {460, 300, 300, 40});
  const int icon = Button("Icon", {700, 100, 200, 80}, "");
  ScreenElement picture = At(icon);
  picture.path += "/Picture";
  picture.parent = icon;
  Push(picture);
  // The phone layer's panels draw a button's icon as an image view of its own.
  const int back = Button("Back", {700, 300, 80, 80}, "");
  ScreenElement arrow = At(back);
  arrow.path += "/ImageView";
  arrow.kind = "ImageView";
  arrow.parent = back;
  Push(arrow);
  // A clear press area over other views is named by the label a screen reader says.
  const int area = Button("CodeArea", {1000, 100, 300, 80}, "");
  At(area).control->spoken = "输入验证码";
  EXPECT_THAT(Rules(), ElementsAre("no-label Root/Blank", "no-label Root/Spaces"));
}

TEST_F(ScreenRulesTest, TheRowsOfAListAreOneFindingThatCountsThem) {
  for (int row = 0; row < 4; ++row) {
    const int text = Text("Row", {100, 100.0f + 50.0f * row, 100, 40}, -1, 6.0f);
    At(text).path = "Root/List/Row(Clone)/Label";
  }
  const std::vector<ScreenFinding> found = Check();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].detail.find("(and 3 more like it)"), std::string::npos) << found[0].detail;
}

TEST_F(ScreenRulesTest, RawAndMissingKeysAreFound) {
  struct Case {
    const char* shown;
    bool raw;
  };
  const Case cases[] = {
      {"#menu.settings", true},  // the localisation's mark for a missing key
      {"menu.play", true},       // a key shown as it is
      {"Play", false},
      {"e.g.", false},         // looks like a key but none of the English ones
      {"#1", false},           // a rank, not a key
      {"www.example", false},  // not a key of the game
  };
  for (const Case& c : cases) {
    record_.elements.clear();
    Text(c.shown, {100, 100, 400, 40});
    EXPECT_EQ(Check().size(), c.raw ? 1u : 0u) << c.shown;
  }
}

TEST_F(ScreenRulesTest, ContrastFollowsWcagAndReadsThePixelsBehindTheText) {
  EXPECT_NEAR(ScreenRules::Contrast({0, 0, 0, 255}, {255, 255, 255, 255}), 21.0, 1e-9);
  EXPECT_NEAR(ScreenRules::Contrast({119, 119, 119, 255}, {255, 255, 255, 255}), 4.48, 0.01);
  // The results rows: near-black text on a dark blue-grey panel.
  EXPECT_LT(ScreenRules::Contrast({26, 26, 26, 255}, {28, 36, 46, 255}), 1.3);

  ScreenPixels pixels;
  pixels.width = 1920;
  pixels.height = 1080;
  pixels.rgba.assign(1920u * 1080u * 4u, 0);
  // A light panel on the left half, dark on the right; a few "glyph" pixels of the text colour
  // inside each box do not count as its background.
  for (int y = 0; y < 1080; ++y) {
    for (int x = 0; x < 1920; ++x) {
      const std::size_t at =
          (static_cast<std::size_t>(y) * 1920u + static_cast<std::size_t>(x)) * 4;
      const uint8_t v = x < 960 ? 230 : 30;
      pixels.rgba[at] = pixels.rgba[at + 1] = pixels.rgba[at + 2] = v;
      pixels.rgba[at + 3] = 255;
    }
  }
  Text("Dark on light", {100, 100, 300, 40}, -1, 30.0f, {20, 20, 20, 255});
  Text("Grey on dark", {1100, 100, 300, 40}, -1, 30.0f, {70, 70, 70, 255});
  Text("Fading in", {1100, 300, 300, 40}, -1, 30.0f, {70, 70, 70, 100});
  const std::vector<ScreenFinding> found = Check(&pixels);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].element, "Root/Text1");
  EXPECT_NE(found[0].detail.find("on #1E1E1E"), std::string::npos) << found[0].detail;
}

TEST_F(ScreenRulesTest, ATextCoveredWholeByALaterPanelOrShadeIsNotJudgedForContrast) {
  // Grey texts on a dark window, each 1.5:1 where it shows: only what a player can read counts.
  ScreenPixels pixels;
  pixels.width = 1920;
  pixels.height = 1080;
  pixels.rgba.assign(1920u * 1080u * 4u, 30);
  for (std::size_t at = 3; at < pixels.rgba.size(); at += 4) pixels.rgba[at] = 255;
  const ScreenColor grey{70, 70, 70, 255};
  Text("Under the shade", {100, 100, 300, 40}, -1, 30.0f, grey);
  // A modal screen's shade over everything drawn before it.
  Panel({0, 0, 1920, 1080}, {0, 0, 0, 179});
  Text("Under a panel", {100, 300, 300, 40}, -1, 30.0f, grey);
  Panel({50, 250, 500, 120}, {40, 40, 40, 217});
  // A panel that tints what lies under it as much as that shade does not hide it.
  const int tinted = Text("Under a tinted panel", {100, 400, 300, 40}, -1, 30.0f, grey);
  Panel({50, 380, 500, 100}, {40, 40, 40, 179});
  const int half = Text("Half under a panel", {100, 600, 300, 40}, -1, 30.0f, grey);
  Panel({50, 550, 200, 200});
  const int faint = Text("Under a faint tint", {1100, 600, 300, 40}, -1, 30.0f, grey);
  Panel({1000, 550, 600, 200}, {255, 255, 255, 60});
  EXPECT_THAT(Rules(&pixels),
              ElementsAre("contrast " + At(tinted).path, "contrast " + At(half).path,
                          "contrast " + At(faint).path));
}

TEST_F(ScreenRulesTest, ATranslucentPanelOverTheWindowWithContentIsSeeThrough) {
  // A dimmer alone is by design; a full panel holding texts must hide the screen behind it.
  Panel({0, 0, 1920, 1080}, {0, 0, 0, 150});
  const int panel = Panel({0, 0, 1920, 1080}, {30, 40, 50, 180});
  Text("Results", {800, 100, 300, 60}, panel);
  const int opaque = Panel({0, 0, 1920, 1080}, {30, 40, 50, 255});
  Text("Opaque", {800, 300, 300, 60}, opaque);
  EXPECT_THAT(Rules(), ElementsAre("see-through Root/Panel1"));
}

TEST(ScreenRulesLog, MissingKeysAreReadFromTheLogOnceEach) {
  const std::string log =
      "[error] Localization: missing key menu.gone\n[info] fine\n"
      "[error] Localization: missing key hud.x\n[error] Localization: missing key menu.gone\n";
  EXPECT_THAT(ScreenRules::MissingKeys(log), ElementsAre("menu.gone", "hud.x"));
  EXPECT_THAT(ScreenRules::MissingKeys("nothing missing here"), IsEmpty());
}

TEST(FindingListTest, EntriesTakeTheirFindingsWhateverTheNumbers) {
  const FindingList list = FindingList::Parse(
      "# known\n"
      "pause menu | * | Level/Pause/Borrow | overlap | not yet mended\n"
      "results | de | LevelResults/Window/* | text-fit | not yet mended\n");
  const ScreenFinding borrow{"pause menu", "ja", "Level/Pause/Borrow", "overlap", "by 24 px"};
  EXPECT_NE(list.Find(borrow), nullptr);
  EXPECT_NE(list.Find({"results", "de", "LevelResults/Window/Tabs/Tab1", "text-fit", "x"}),
            nullptr);
  // Another rule, language, element or screen is a new finding.
  EXPECT_EQ(list.Find({"pause menu", "ja", "Level/Pause/Borrow", "contrast", ""}), nullptr);
  EXPECT_EQ(list.Find({"results", "fr", "LevelResults/Window/Tabs/Tab1", "text-fit", ""}), nullptr);
  EXPECT_EQ(list.Find({"results", "de", "LevelResults/Other", "text-fit", ""}), nullptr);
  EXPECT_EQ(list.Find({"level", "ja", "Level/Pause/Borrow", "overlap", ""}), nullptr);
  // An entry line made from a finding takes it.
  const FindingList made = FindingList::Parse(FindingList::EntryFor(borrow, "not yet mended"));
  EXPECT_NE(made.Find(borrow), nullptr);
}

TEST(FindingListTest, ALineThatIsNotAnEntryIsRefusedByItsNumber) {
  for (const char* bad : {"a | b | c | d\n", "a | b | c | d | \n", "\n\na | | c | d | e\n"}) {
    try {
      FindingList::Parse(bad);
      ADD_FAILURE() << bad;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("line "), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace testing_support
