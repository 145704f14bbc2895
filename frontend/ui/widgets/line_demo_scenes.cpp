#include "frontend/ui/widgets/line_demo_scenes.h"

#include <cstdio>
#include <limits>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"

namespace frontend {

using namespace platform::engine;

namespace {

Color32 RandomOpaque() {
  return Color32(static_cast<uint8_t>(Random::Range(0, 256)),
                 static_cast<uint8_t>(Random::Range(0, 256)),
                 static_cast<uint8_t>(Random::Range(0, 256)), 255);
}

Color32 RandomChannels() {
  return Color32(
      static_cast<uint8_t>(Random::Range(0, 255)), static_cast<uint8_t>(Random::Range(0, 255)),
      static_cast<uint8_t>(Random::Range(0, 255)), static_cast<uint8_t>(Random::Range(0, 255)));
}

Vector3 InsideUnitCircle() {
  for (;;) {
    const Vector3 p(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), 0.0f);
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

float ScreenW() { return static_cast<float>(Screen::width()); }
float ScreenH() { return static_cast<float>(Screen::height()); }

Ref<Material> LineMaterial() { return Material::Create(Shader::Find("GlowLine")); }

}  // namespace

void LinePolylineDemo::Start() {
  if (!Renderer) return;
  Renderer->Reset();
  std::vector<Vector3> zigzag;
  for (int32_t i = 0; i < 50; ++i) {
    zigzag.emplace_back(10.0f * static_cast<float>(i) - 200.0f, i % 2 == 0 ? 100.0f : -50.0f, 0.0f);
  }
  GlowLine line;
  line.Radius = 0.1f;
  line.JoinType = LineJoin::Round;
  Renderer->AddContinuousLine(
      line, zigzag,
      [](GlowLine& l) {
        l.Color = RandomOpaque();
        l.ShiftCreationTime(0.1f);
        l.Radius += 0.05f;
      },
      true, true);
  Renderer->Apply();

  std::vector<Vector3> pairs;
  for (int32_t i = 0; i < 20; ++i) {
    pairs.emplace_back(Random::Range(-150.0f, 150.0f), Random::Range(-100.0f, 100.0f), 0.0f);
  }
  GlowLine each;
  Renderer->AddLinePairs(
      each, pairs,
      [](GlowLine& l) {
        l.Color = RandomOpaque();
        l.Radius = Random::Range(0.25f, 1.0f);
        l.ShiftCreationTime(1.0f);
      },
      true, true);
  Renderer->Apply();
}

void LineDemoController::Start() {
  startRotation = transform()->localRotation();
  if (EngineLineRenderer) {
    EngineLineRenderer->startColor = Color::green();
    EngineLineRenderer->endColor = Color::blue();
  }
  DrawShapes();
  if (ShowGrid) DrawGrid();
}

void LineDemoController::DrawShapes() {
  if (!ShowShapes || !Application::isPlaying() || !Template) return;
  ShowShapes = false;
  Template->EnsureCamera();
  const float w = ScreenW();
  const float h = ScreenH();
  GlowLine line;
  line.GlowIntensityMultiplier = 0.5f;
  line.Radius = 4.0f;
  line.Color = Color32(0, 255, 255, 255);
  line.Start = {0.1f * w, 0.1f * h, 0.0f};
  line.End = {1.1f * w, h, 0.0f};
  Template->AddCurve(line, 16, true, true, {0.33f * w, 0.67f * h, 0.0f},
                     {0.67f * w, 0.33f * h, 0.0f}, 0.025f);
  line.Color = Color32(255, 0, 0, 255);
  const std::vector<Vector3> spline = {{0, 0.2f * h, 0},        {0.2f * w, 0.8f * h, 0},
                                       {0.4f * w, 0.2f * h, 0}, {0.6f * w, 0.8f * h, 0},
                                       {0.8f * w, 0.2f * h, 0}, {w, 0.8f * h, 0},
                                       {1.2f * w, 0.2f * h, 0}};
  Template->AddSpline(line, spline, 128,
                      GlowLineRenderer::kSplineStartCap | GlowLineRenderer::kSplineEndCap, 0.025f);
  line.Color = Color32(0, 255, 0, 255);
  const Vector3 axis(0, 0, 1);
  Template->AddArc(line, 64, true, {0.5f * w, 0.5f * h, 0}, 100.0f, 360.0f, 0.0f, axis, 0.025f);
  Template->AddArc(line, 32, false, {0.25f * w, 0.5f * h, 0}, 100.0f, 270.0f, 90.0f, axis, 0.025f);
  Template->AddArc(line, 32, false, {0.75f * w, 0.5f * h, 0}, 100.0f, 0.0f, 360.0f, axis, 0.025f);
  Template->Apply();
}

void LineDemoController::DrawGrid() {
  if (!Template) return;
  GlowLine line;
  line.Radius = 2.0f;
  Bounds box;
  box.SetMinMax({-2200, -1000, 1000}, {-200, 1000, 3000});
  Template->AddGrid(line, box, false, 250.0f, 0.0f);
  box.SetMinMax({200, -1000, 1000}, {2200, 1000, 3000});
  Template->AddGrid(line, box, true, 250.0f, 0.0f);
  Template->Apply();
}

Ref<GlowLineRenderer> LineDemoController::PooledMotionRenderer() {
  Ref<GlowLineRenderer> r = GlowLineRenderer::CreateFromPool(nullptr, Template);
  if (r->Material) r->Material->EnableKeyword(GlowLineRenderer::kMotionKeyword);
  return r;
}

void LineDemoController::Sparks() {
  Ref<GlowLineRenderer> r = PooledMotionRenderer();
  r->SetCapacity(32768);
  r->Turbulence = 350.0f;
  r->MeshScale = {4, 4, 4};
  const float h = ScreenH();
  GlowLine line;
  for (int32_t i = 0; i < 32; ++i) {
    line.Start = {10.0f, 0.5f * h, 0.0f};
    line.End = {10.0f + Random::Range(50.0f, 150.0f), 0.5f * h + Random::Range(-15.0f, 15.0f),
                0.0f};
    line.Radius = Random::Range(8.0f, 16.0f);
    const float life = Random::Range(1.0f, 1.5f);
    line.SetLifeTime(life, life * Random::Range(0.1f, 0.2f));
    line.Color = RandomChannels();
    line.Velocity = {Random::Range(-20.0f, 20.0f), Random::Range(-20.0f, 20.0f), 0.0f};
    line.SetAngularVelocity(Random::Range(-0.1f, 0.1f));
    r->AddLine(line, false, false);
  }
  r->Apply();
  r->ReturnToPoolAfter(1.5f);
}

void LineDemoController::Burst() {
  Ref<GlowLineRenderer> r = PooledMotionRenderer();
  r->SetCapacity(32768);
  r->Turbulence = 150.0f;
  r->MeshScale = {4, 4, 4};
  const float w = ScreenW();
  const float h = ScreenH();
  GlowLine line;
  line.GlowWidthMultiplier = 4.0f;
  line.GlowIntensityMultiplier = 0.1f;
  for (int32_t i = 0; i < 8192; ++i) {
    const Vector3 p = InsideUnitCircle();
    line.Start = Vector3::zero();
    line.End = {p.x * w * Random::Range(0.1f, 0.4f), p.y * h * Random::Range(0.1f, 0.4f), 0.0f};
    line.Radius = Random::Range(1.0f, 4.0f);
    const float life = Random::Range(1.0f, 5.0f);
    line.SetLifeTime(life, life * 0.15f);
    line.Color = RandomChannels();
    line.Velocity = {Random::Range(-100.0f, 100.0f), Random::Range(-100.0f, 100.0f),
                     Random::Range(-100.0f, 100.0f)};
    line.SetAngularVelocity(Random::Range(-6.0f, 6.0f));
    r->AddLine(line, false, false);
  }
  r->Apply();
  r->ReturnToPoolAfter(5.0f);
}

void LineDemoController::Update() {
  smoothedFrameTime += (Time::deltaTime() - smoothedFrameTime) * 0.1f;
  const Ref<Camera> camera = Camera::main();
  if (camera && camera->orthographic()) {
    const float w = ScreenW();
    const float h = ScreenH();
    camera->SetOrthographicSize(h * 0.5f);
    camera->transform()->SetPosition({0.5f * w, 0.5f * h, -10.0f});
  }
  if (Input::GetKeyDown(KeyCode::Space) && Template) {
    if (SparksOnSpace) {
      Sparks();
    } else {
      Burst();
    }
  }
  UpdateFrameTimeLabel();
}

void LineDemoController::UpdateFrameTimeLabel() {
  if (smoothedFrameTime == 0.0f) return;
  milliseconds = smoothedFrameTime * 1000.0f;
  framesPerSecond = 1.0f / smoothedFrameTime;
  if (!FrameTimeLabel) return;
  char text[64];
  std::snprintf(text, sizeof text, kFrameTimeFormat, static_cast<double>(milliseconds),
                static_cast<double>(framesPerSecond));
  FrameTimeLabel->SetText(text);
}

void LineDemoController::LoadTest() {
  const float w = ScreenW();
  const float h = ScreenH();
  const auto randomPoint = [w, h] {
    return Vector3(Random::Range(0.0f, w), Random::Range(0.0f, h), Random::Range(-400.0f, 400.0f));
  };
  for (int32_t batch = 0; batch < kBatchesPerCall; ++batch) {
    if (EngineLineToggle && EngineLineToggle->isOn() && EngineLineRenderer) {
      for (int32_t i = 0; i < kBatchPoints; ++i) points.push_back(randomPoint());
      EngineLineRenderer->SetPositions(points);
    } else if (lastBatch) {
      Ref<GlowLineRenderer> copy = PooledMotionRenderer();
      copy->ShowMesh(lastBatch->FirstMesh());
      copy->transform()->SetPosition({Random::Range(-1000.0f, 1000.0f),
                                      Random::Range(-1000.0f, 1000.0f),
                                      Random::Range(-1000.0f, 1000.0f)});
    } else if (Template) {
      Ref<GlowLineRenderer> r = PooledMotionRenderer();
      r->SetCapacity(GlowLineRenderer::kMaxVerticesPerChunk);
      GlowLine line;
      for (int32_t i = 0; i < kBatchPoints; ++i) {
        line.Color = RandomChannels();
        line.Start = randomPoint();
        line.Radius = Random::Range(1.0f, 4.0f);
        line.SetLifeTime(Time::timeSinceLevelLoad(), std::numeric_limits<float>::max(), 0.0f);
        line.SetAngularVelocity(Random::Range(-6.0f, 6.0f));
        line.Velocity = {Random::Range(-50.0f, 50.0f), Random::Range(-50.0f, 50.0f),
                         Random::Range(-50.0f, 50.0f)};
        r->AppendLine(line);
      }
      r->Apply();
      lastBatch = r;
    }
    lineCount += kBatchPoints;
  }
  if (CountLabel) {
    char text[64];
    std::snprintf(text, sizeof text, kCountFormat, lineCount);
    CountLabel->SetText(text);
  }
}

void LineDemoController::Clear() {
  GlowLineRenderer::ResetAll();
  points.clear();
  if (EngineLineRenderer) EngineLineRenderer->SetPositionCount(0);
  if (CountLabel) CountLabel->SetText("");
  lineCount = 0;
}

namespace {

Ref<Camera> DemoCamera() {
  Ref<GameObject> go = GameObject::Create("Main Camera");
  go->SetTag("MainCamera");
  go->transform()->SetPosition({0.0f, 0.0f, -10.0f});
  Ref<Camera> camera = go->AddComponent<Camera>();
  camera->backgroundColor = Color(0.02f, 0.02f, 0.06f, 1.0f);
  return camera;
}

Ref<RectTransform> Place(const Ref<GameObject>& go, const Ref<Canvas>& canvas, Vector2 at,
                         Vector2 size) {
  go->transform()->SetParent(canvas->transform(), false);
  RectTransform* rt = go->EnsureRectTransform();
  rt->SetAnchorMin({0, 1});
  rt->SetAnchorMax({0, 1});
  rt->SetPivot({0, 1});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(at);
  return Ref<RectTransform>(rt);
}

Ref<Text> Label(const Ref<Canvas>& canvas, const char* name, Vector2 at, std::string text) {
  Ref<GameObject> go = GameObject::Create(name);
  Place(go, canvas, at, {420, 40});
  Ref<Text> label = go->AddComponent<Text>();
  label->SetFontSize(30);
  label->SetColor(Color::white());
  label->SetText(std::move(text));
  return label;
}

Ref<Button> DemoButton(const Ref<Canvas>& canvas, const char* name, Vector2 at,
                       const char* caption) {
  Ref<GameObject> go = GameObject::Create(name);
  Place(go, canvas, at, {200, 50});
  go->AddComponent<Image>()->SetColor(Color(0.2f, 0.3f, 0.5f, 1.0f));
  Ref<Button> button = go->AddComponent<Button>();
  Ref<GameObject> text = GameObject::Create("Text");
  text->transform()->SetParent(go->transform(), false);
  RectTransform* rt = text->EnsureRectTransform();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta({0, 0});
  rt->SetAnchoredPosition({0, 0});
  Ref<Text> label = text->AddComponent<Text>();
  label->SetFontSize(26);
  label->SetColor(Color::white());
  label->SetAlignment(TextAnchor::MiddleCenter);
  label->SetText(caption);
  return button;
}

}  // namespace

void BuildLineDemoScene(Scene&) {
  DemoCamera();
  Ref<GameObject> templateObject = GameObject::Create("GlowLines");
  Ref<GlowLineRenderer> lines = templateObject->AddComponent<GlowLineRenderer>();
  lines->Material = LineMaterial();
  Ref<GameObject> engineLines = GameObject::Create("EngineLines");
  Ref<LineRenderer> engineLine = engineLines->AddComponent<LineRenderer>();

  Ref<GameObject> canvasObject = GameObject::Create("DemoCanvas");
  Ref<Canvas> canvas = canvasObject->AddComponent<Canvas>();
  canvasObject->SetLayer(5);
  Ref<LineDemoController> controller = templateObject->AddComponent<LineDemoController>();
  controller->Template = lines;
  controller->EngineLineRenderer = engineLine;
  controller->ShowShapes = true;
  controller->FrameTimeLabel = Label(canvas, "FrameTime", {12, -12}, "");
  controller->CountLabel = Label(canvas, "Count", {12, -56}, "");
  Ref<Button> load = DemoButton(canvas, "LoadTest", {12, -110}, "Load test");
  load->onClick.AddListener([controller] {
    if (controller) controller->LoadTest();
  });
  Ref<Button> clear = DemoButton(canvas, "Clear", {224, -110}, "Clear");
  clear->onClick.AddListener([controller] {
    if (controller) controller->Clear();
  });
  Ref<GameObject> toggleObject = GameObject::Create("EngineLineToggle");
  Place(toggleObject, canvas, {436, -110}, {50, 50});
  toggleObject->AddComponent<Image>();
  controller->EngineLineToggle = toggleObject->AddComponent<Toggle>();
}

void BuildLinePolylineDemoScene(Scene&) {
  Ref<Camera> camera = DemoCamera();
  camera->SetOrthographicSize(160.0f);
  Ref<GameObject> go = GameObject::Create("PolylineLines");
  Ref<GlowLineRenderer> lines = go->AddComponent<GlowLineRenderer>();
  lines->Material = LineMaterial();
  go->AddComponent<LinePolylineDemo>()->Renderer = lines;
}

}  // namespace frontend
