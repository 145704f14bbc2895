// Graphics: mesh building and effects, text metrics, images, cross-fades, rebuilds only when
// dirty, and what the canvas hands to the draw list.
#include "platform/engine/ui/graphic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/utf16.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/render_system.h"
#include "platform/engine/ui/base_mesh_effect.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/canvas_renderer.h"
#include "platform/engine/ui/font_metrics.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/tmp_text.h"
#include "platform/engine/ui/ui_system.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/engine_fixture/frame_recorder.h"

namespace platform::engine {
namespace {

class GraphicTest : public EngineFixture {
 protected:
  void SetUp() override { canvas_ = CanvasFixture::MakeCanvas(); }
  Ref<Canvas> canvas_;
};

// The lines of a text wrapped at size 20 in a width of 100 (headless: 10 per character, so ten
// characters to a line), each checked to keep inside the width.
std::vector<std::string> WrappedLines(const char* text) {
  const TextLayout layout = TextLayout::Build(text, 20, 1.0f, 100, true, true);
  std::vector<std::string> lines;
  for (const TextLine& line : layout.lines) {
    std::string utf8;
    for (char32_t ch : line.characters) base::AppendUtf8(utf8, ch);
    lines.push_back(utf8);
    EXPECT_LE(line.width, 100.0f) << utf8;
    EXPECT_EQ(line.links.size(), line.characters.size()) << utf8;
  }
  return lines;
}

TEST_F(GraphicTest, ShadowDoublesAndOutlineQuintuplesTheVertices) {
  struct Case {
    const char* name;
    int shadows;
    int outlines;
    int vertices;
  };
  const Case cases[] = {
      {"plain", 0, 0, 4}, {"shadow", 1, 0, 8}, {"outline", 0, 1, 20}, {"both", 1, 1, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto img = CanvasFixture::AddBox(canvas_, c.name, {0, 0, 10, 10});
    for (int i = 0; i < c.shadows; ++i) img->gameObject()->AddComponent<Shadow>();
    for (int i = 0; i < c.outlines; ++i) img->gameObject()->AddComponent<Outline>();
    img->Rebuild();
    const auto& cr = *img->canvasRenderer();
    EXPECT_EQ(cr.vertexCount(), c.vertices);
    EXPECT_EQ(cr.indices().size(), static_cast<std::size_t>(c.vertices / 4 * 6));
    for (int32_t i : cr.indices()) EXPECT_LT(i, c.vertices);
  }
  // The shadow lies under the graphic: drawn first, moved by its distance, in its colour.
  auto img = CanvasFixture::AddBox(canvas_, "Label", {0, 0, 10, 10});
  auto shadow = img->gameObject()->AddComponent<Shadow>();
  shadow->effectDistance = {2, -3};
  img->Rebuild();
  const auto& v = img->canvasRenderer()->vertices();
  EXPECT_EQ(v[0].position, v[4].position + Vector3(2, -3, 0));
  EXPECT_EQ(v[0].color, Color32(0, 0, 0, 128));
  EXPECT_EQ(v[4].color, Color32(255, 255, 255, 255));
}

TEST_F(GraphicTest, MeshesAreRebuiltOnlyWhenDirty) {
  auto img = CanvasFixture::AddBox(canvas_, "Icon", {0, 0, 10, 10});
  StepFrames(1);
  UiSystem& ui = UiSystem::Get();
  const int64_t before = ui.meshRebuilds();
  StepFrames(5);
  EXPECT_EQ(ui.meshRebuilds(), before);
  img->SetColor(Color::red());
  img->SetColor(Color::blue());  // twice in a frame: one rebuild
  StepFrames(2);
  EXPECT_EQ(ui.meshRebuilds(), before + 1);
  EXPECT_EQ(img->canvasRenderer()->vertices()[0].color, Color32(0, 0, 255, 255));
  img->rectTransform()->SetSizeDelta({20, 20});
  StepFrames(1);
  EXPECT_EQ(ui.meshRebuilds(), before + 2);
  img->SetFillAmount(3);
  EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f);
  img->SetFillAmount(-1);
  EXPECT_FLOAT_EQ(img->fillAmount(), 0.0f);
}

TEST_F(GraphicTest, ARadialFillCoversItsSectorOfTheRectFromItsOriginInItsDirection) {
  // A 100 × 100 box, in coordinates from its centre: a sweep's covered area and its side.
  struct Case {
    const char* name;
    float amount;
    int32_t origin;  // 0 bottom, 1 right, 2 top, 3 left
    bool clockwise;
    float area;
    Vector2 inside;  // a point the fill covers (the box's own coordinates)
    Vector2 outside;
  };
  const Case cases[] = {
      {"an eighth from the top, clockwise", 0.125f, 2, true, 1250, {10, 40}, {-10, 40}},
      {"a quarter from the top, clockwise", 0.25f, 2, true, 2500, {40, 10}, {-10, 40}},
      {"a quarter from the top, counter-clockwise", 0.25f, 2, false, 2500, {-40, 10}, {10, 40}},
      {"a quarter from the right, clockwise", 0.25f, 1, true, 2500, {10, -40}, {10, 40}},
      {"three quarters from the top", 0.75f, 2, true, 7500, {-10, -40}, {-40, 10}},
      {"nothing", 0.0f, 2, true, 0, {1000, 1000}, {10, 10}},
      {"all of it", 1.0f, 2, true, 10000, {-40, 40}, {1000, 1000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto img = CanvasFixture::AddBox(canvas_, c.name, {0, 0, 100, 100});
    img->SetType(Image::Type::Filled);
    img->SetFillMethod(Image::FillMethod::Radial360);
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->SetFillAmount(c.amount);
    img->Rebuild();
    const auto& v = img->canvasRenderer()->vertices();
    const auto& idx = img->canvasRenderer()->indices();
    ASSERT_EQ(idx.size() % 3, 0u);
    float area = 0.0f;
    bool covered = false, coveredOutside = false;
    const auto contains = [](Vector2 a, Vector2 b, Vector2 d, Vector2 p) {
      const auto cross = [](Vector2 o, Vector2 x, Vector2 y) {
        return (x.x - o.x) * (y.y - o.y) - (x.y - o.y) * (y.x - o.x);
      };
      const float c1 = cross(a, b, p), c2 = cross(b, d, p), c3 = cross(d, a, p);
      return (c1 <= 0 && c2 <= 0 && c3 <= 0) || (c1 >= 0 && c2 >= 0 && c3 >= 0);
    };
    const Vector2 centre = img->rectTransform()->rect().center();
    for (std::size_t i = 0; i < idx.size(); i += 3) {
      const auto at = [&](std::size_t k) {
        const Vector3 p = v.at(static_cast<std::size_t>(idx[k])).position;
        return Vector2(p.x - centre.x, p.y - centre.y);
      };
      const Vector2 a = at(i), b = at(i + 1), d = at(i + 2);
      const float signedArea = ((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) * 0.5f;
      EXPECT_LE(signedArea, 0.0f) << "every triangle wound as the plain quad's";
      area += -signedArea;
      covered = covered || contains(a, b, d, c.inside);
      coveredOutside = coveredOutside || contains(a, b, d, c.outside);
    }
    EXPECT_NEAR(area, c.area, 0.5f);
    if (c.area > 0) {
      EXPECT_TRUE(covered);
    }
    EXPECT_FALSE(coveredOutside);
  }
}

TEST_F(GraphicTest, TextSizesComeFromTheHeadlessMetrics) {
  auto go = GameObject::Create("Label");
  go->transform()->SetParent(canvas_->transform(), false);
  auto text = go->AddComponent<Text>();
  text->rectTransform()->SetSizeDelta({100, 100});
  text->SetFontSize(20);
  text->SetText("hello world<b>!</b>");  // tags take no room
  EXPECT_FLOAT_EQ(text->preferredWidth(), 12 * 10.0f);
  EXPECT_FLOAT_EQ(text->preferredHeight(), 40.0f);  // "hello " / "world!" at width 100
  text->Rebuild();
  EXPECT_EQ(text->canvasRenderer()->vertexCount(), 11 * 4);  // a quad per visible character
  text->horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_FLOAT_EQ(text->preferredHeight(), 20.0f);

  auto tmp = GameObject::Create("Tmp")->AddComponent<TextMeshProUGUI>();
  tmp->SetFontSize(10);
  tmp->SetText("\xF0\x9F\x98\x80 ok");  // three code points and a space
  EXPECT_FLOAT_EQ(tmp->preferredWidth(), 4 * 5.0f);
  EXPECT_EQ(tmp->characterCount(), 3);
  EXPECT_EQ(static_cast<int>(TextAlignmentOptions::TopLeft), 257);
  EXPECT_EQ(static_cast<int>(TextAlignmentOptions::Top), 258);
  EXPECT_EQ(static_cast<int>(TextAlignmentOptions::TopRight), 260);
}

// Chinese and Japanese texts have no spaces: their lines break between characters, each filled
// to its width, keeping punctuation with the character it belongs to and a Latin word whole.
TEST_F(GraphicTest, CjkTextWrapsBetweenCharactersInsideItsWidth) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> lines;
  };
  // Size 20 at width 100 (headless: 10 per character): ten characters to a line.
  const Case cases[] = {
      {"a sentence fills its lines",
       "このレベルをクリアすると次のレベルが開きます",
       {"このレベルをクリアす", "ると次のレベルが開き", "ます"}},
      {"a full stop stays with the character before it",
       "次のレベルが開きます。",
       {"次のレベルが開き", "ます。"}},
      {"small kana stay with the character before them",
       "この問題はすぐにチェックします",
       {"この問題はすぐに", "チェックします"}},
      {"an opening bracket stays with the character after it",
       "ボタンを押してから「開始」",
       {"ボタンを押してから", "「開始」"}},
      {"the text after a Latin word fills the rest of its line",
       "OK を押すと始まります",
       {"OK を押すと始まり", "ます"}},
      {"a Latin word inside the text stays whole",
       "ようこそplayer1さん",
       {"ようこそ", "player1さん"}},
      {"Latin text breaks at its spaces only", "hello world again", {"hello", "world", "again"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WrappedLines(c.text), c.lines);
  }
}

// A wrap that would leave one character of a word alone on a paragraph's last line ("う。")
// moves the line before's last part down with it, while that fits; other wraps stay as they are.
TEST_F(GraphicTest, AWrapLeavesNoLoneCharacterOnAParagraphsLastLine) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a hint's last kana and its full stop take the two before them (a small kana stays)",
       "本部を開いて、次のレベルを遊ぶか、ラウンドの結果を見ましょう。",
       {"本部を開いて、次のレ", "ベルを遊ぶか、ラウン", "ドの結果を見ま", "しょう。"}},
      {"a Latin text's last word goes down with the one alone",
       "Press start to play level 5",
       {"Press", "start to", "play", "level 5"}},
      {"each paragraph is mended on its own, its own breaks kept",
       "play level 5\nok\nplay level 5",
       {"play", "level 5", "ok", "play", "level 5"}},
      {"a line before that cannot break stays as it was", "abcdefghij k", {"abcdefghij", "k"}},
      {"a last line that would pass the width stays as it was",
       "a bcdefghi k!!!",
       {"a bcdefghi", "k!!!"}},
      {"a last line of two characters is not alone",
       "一二三四五六七八九十一二",
       {"一二三四五六七八九十", "一二"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WrappedLines(c.text), c.lines);
  }
  const TextLayout linked =
      TextLayout::Build("play <link=a>level 5</link>", 20, 1.0f, 100, true, true);
  ASSERT_EQ(linked.lines.size(), 2u);
  EXPECT_EQ(linked.lines[1].links, std::vector<int32_t>(7, 0));
  EXPECT_EQ(linked.lines[0].links, std::vector<int32_t>(4, -1));
}

// With best fit a text that its rect cannot hold at its size is drawn smaller, at the largest
// size whose lines fit, but never below its minimum; one that fits keeps its size.
TEST_F(GraphicTest, ABestFitTextShrinksUntilItsLinesFitItsRect) {
  struct Case {
    const char* name;
    float height;
    const char* text;
    int32_t minimum;
    int32_t shown;
  };
  // A rect 200 wide at size 20 (headless: 10 per character, 20 per line).
  for (const Case c : {Case{"fits as it is", 20, "short", 10, 20},
                       // 25 characters on one line: 8 each.
                       Case{"one line at a smaller size", 20, "abcdefghijklmnopqrstuvwxy", 10, 16},
                       // Three words of ten: two to a line at 19, three lines at 20.
                       Case{"two lines", 40, "aaaaaaaaaa bbbbbbbbbb cccccccccc", 10, 19},
                       Case{"never below its minimum", 20,
                            "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", 12, 12}}) {
    SCOPED_TRACE(c.name);
    auto go = GameObject::Create("Label");
    go->transform()->SetParent(canvas_->transform(), false);
    auto text = go->AddComponent<Text>();
    text->rectTransform()->SetSizeDelta({200, c.height});
    text->SetFontSize(20);
    text->SetText(c.text);
    EXPECT_EQ(text->shownFontSize(), 20) << "best fit is off";
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = c.minimum;
    EXPECT_EQ(text->shownFontSize(), c.shown);
    EXPECT_EQ(text->fontSize(), 20);
    // Laid out and drawn at the size shown: a cell is a line of it high.
    EXPECT_FLOAT_EQ(text->Layout().lineHeight, static_cast<float>(c.shown));
    auto recorder = std::make_shared<FrameRecorder>();
    Rendering::SetRenderer(recorder);
    StepFrames(1);
    ASSERT_FALSE(recorder->last.overlay.empty());
    const DrawItem& label = recorder->last.overlay.back();
    ASSERT_GE(label.vertices.size(), 2u);
    EXPECT_FLOAT_EQ(label.vertices[1].position.y - label.vertices[0].position.y,
                    static_cast<float>(c.shown));
    Object::Destroy(go);
    StepFrames(1);
  }
}

// A link's characters, where they are laid out (wrapped lines included), name the link; a point
// beside them, between them or below the text names none.
TEST_F(GraphicTest, ALinkIsFoundUnderItsOwnCharactersOnly) {
  auto go = GameObject::Create("Agreement");
  go->transform()->SetParent(canvas_->transform(), false);
  auto text = go->AddComponent<TextMeshProUGUI>();
  text->rectTransform()->SetSizeDelta({200, 100});  // local x -100..100, y -50..50
  text->SetFontSize(20);                            // 10 wide, 20 high per character
  text->SetAlignment(TextAlignmentOptions::TopLeft);
  // "Read terms or" on the first line, "privacy" wrapped to the second.
  text->SetText(R"(Read <link="terms">terms</link> or <link="privacy">privacy</link>)");
  EXPECT_FLOAT_EQ(text->preferredWidth(), 21 * 10.0f);  // the link tags take no room
  struct Case {
    const char* where;
    Vector2 point;
    int32_t link;
  };
  const Case cases[] = {
      {"Read", {-75, 40}, -1},
      {"terms", {-25, 40}, 0},
      {"or", {20, 40}, -1},
      {"privacy, second line", {-75, 20}, 1},
      {"after privacy", {-25, 20}, -1},
      {"below the text", {-75, -20}, -1},
      {"left of the rect", {-150, 40}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(text->FindLinkAt(c.point), c.link);
    // Through the screen: an overlay canvas's world is the screen.
    const Vector3 screen = go->transform()->TransformPoint({c.point.x, c.point.y, 0});
    EXPECT_EQ(TMP_TextUtilities::FindIntersectingLink(*text, screen, nullptr), c.link);
  }
  text->SetText("Read terms or privacy");
  EXPECT_EQ(text->FindLinkAt({-25, 40}), -1);
}

TEST_F(GraphicTest, CrossFadesRunOnTheCanvasRenderer) {
  auto img = CanvasFixture::AddBox(canvas_, "Fader", {0, 0, 10, 10});
  img->CrossFadeAlpha(0.0f, 0.5f, true);
  Time::SetTimeScale(0.0f);  // ignoring the time scale, it still runs
  StepSeconds(0.25);
  EXPECT_NEAR(img->canvasRenderer()->GetAlpha(), 0.5f, 0.05f);
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(img->canvasRenderer()->GetAlpha(), 0.0f);
  EXPECT_EQ(img->color(), Color::white());               // the graphic's own colour stays
  img->CrossFadeColor(Color::red(), 1.0f, false, true);  // scaled time: held at scale 0
  StepSeconds(0.5);
  EXPECT_EQ(img->canvasRenderer()->GetColor(), Color(1, 1, 1, 0));
}

TEST_F(GraphicTest, CanvasesGiveOverlayItemsWithGroupAlphaAndMaskClips) {
  auto recorder = std::make_shared<FrameRecorder>();
  Rendering::SetRenderer(recorder);
  auto view = CanvasFixture::AddBox(canvas_, "View", {10, 10, 100, 100});
  view->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
  auto row = CanvasFixture::AddBox(view, "Row", {0, 50, 100, 100});
  view->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  StepFrames(1);
  ASSERT_EQ(recorder->last.overlay.size(), 1u);  // the mask's own graphic is not drawn
  const DrawItem& item = recorder->last.overlay[0];
  EXPECT_TRUE(item.clipped);
  EXPECT_EQ(item.clipRect, Rect(10, 10, 100, 100));
  EXPECT_EQ(item.vertices[0].position, Vector3(10, 60, 0));  // screen pixels
  EXPECT_EQ(item.vertices[0].color.a, 128);
  (void)row;
}

TEST_F(GraphicTest, OverlayCanvasesAreDrawnByTheirSortingOrderNotByTheirAge) {
  auto recorder = std::make_shared<FrameRecorder>();
  Rendering::SetRenderer(recorder);
  // Made first, sorted above: a popup that outlives its scene, under the next scene's canvas.
  const Ref<Canvas> popup = CanvasFixture::MakeCanvas("Popup", 1000);
  CanvasFixture::AddBox(popup, "PopupBack", {0, 0, 100, 100});
  CanvasFixture::AddBox(popup, "PopupButton", {10, 10, 20, 20});
  const Ref<Canvas> menu = CanvasFixture::MakeCanvas("Menu", 0);
  CanvasFixture::AddBox(menu, "MenuButton", {0, 0, 50, 50});
  StepFrames(1);
  ASSERT_EQ(recorder->last.overlay.size(), 3u);
  // The scene's own canvas first, then the popup's items in their hierarchy order.
  EXPECT_EQ(recorder->last.overlay[0].sortingOrder, 0);
  EXPECT_EQ(recorder->last.overlay[1].sortingOrder, 1000);
  EXPECT_EQ(recorder->last.overlay[1].vertices[0].position, Vector3(0, 0, 0));
  EXPECT_EQ(recorder->last.overlay[2].vertices[0].position, Vector3(10, 10, 0));
}

TEST_F(GraphicTest, TextItemsNameTheGlyphOfEachVertex) {
  auto recorder = std::make_shared<FrameRecorder>();
  Rendering::SetRenderer(recorder);
  CanvasFixture::AddBox(canvas_, "Back", {0, 0, 100, 40});
  auto go = GameObject::Create("Label");
  go->transform()->SetParent(canvas_->transform(), false);
  auto text = go->AddComponent<Text>();
  text->rectTransform()->SetSizeDelta({200, 100});
  text->SetFontSize(20);
  text->SetLineSpacing(2.0f);
  text->SetText("a b\nc");
  go->AddComponent<Shadow>();
  StepFrames(1);
  ASSERT_EQ(recorder->last.overlay.size(), 2u);
  EXPECT_TRUE(recorder->last.overlay[0].glyphs.empty());  // the image draws its texture
  const DrawItem& label = recorder->last.overlay[1];
  ASSERT_EQ(label.vertices.size(), 24u);  // three cells and their shadows
  EXPECT_EQ(label.glyphs, U"aaaabbbbccccaaaabbbbcccc");
  // A cell is a line of the font high; the spacing moves the lines apart.
  const Vector3 a = label.vertices[12].position;
  const Vector3 aTop = label.vertices[13].position;
  const Vector3 c = label.vertices[20].position;
  EXPECT_FLOAT_EQ(aTop.y - a.y, 20.0f);
  EXPECT_FLOAT_EQ(a.y - c.y, 40.0f);
}

TEST_F(GraphicTest, AMeshWithoutAGraphicSortsWithItsNearestCanvas) {
  auto recorder = std::make_shared<FrameRecorder>();
  Rendering::SetRenderer(recorder);
  CanvasFixture::AddBox(canvas_, "Page", {0, 0, 100, 100});
  const Ref<GameObject> chart = GameObject::Create("Chart");
  chart->transform()->SetParent(canvas_->transform(), false);
  const Ref<Canvas> own = chart->AddComponent<Canvas>();
  own->overrideSorting = true;
  own->SetSortingOrder(51);
  const Ref<Mesh> mesh = Mesh::Create("Line");
  mesh->SetVertices({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
  mesh->SetColors({Color::red(), Color::red(), Color::red()});
  mesh->SetTriangles({0, 1, 2});
  chart->AddComponent<CanvasRenderer>()->SetMesh(mesh);
  StepFrames(1);
  ASSERT_EQ(recorder->last.overlay.size(), 2u);
  const auto drawn = std::find_if(recorder->last.overlay.begin(), recorder->last.overlay.end(),
                                  [](const DrawItem& item) { return item.vertices.size() == 3; });
  ASSERT_NE(drawn, recorder->last.overlay.end());
  EXPECT_EQ(drawn->sortingOrder, 51);
  EXPECT_EQ(drawn->vertices[1].color, Color32(255, 0, 0, 255));  // the mesh's own colours
}

}  // namespace
}  // namespace platform::engine
