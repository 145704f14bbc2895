#pragma once

// The rich text component: TMP_Text is what game code holds, TextMeshProUGUI the UI component
// a prefab adds, TextMeshPro the same text placed in the world instead of on a canvas (headless
// both are laid out alike; only their class tells them apart). Alignment values combine a
// horizontal bit (left 1, centre 2, right 4, justified 8) with a vertical one (top 256, middle 512,
// bottom 1024): TopLeft is 257, Top 258, TopRight 260. Sizes come from FontMetrics like Text's;
// word wrapping is on by default.
//
//   Ref<TMP_Text> label = go->AddComponent<TextMeshProUGUI>();
//   label->SetText("Total: 1,200");
//   label->SetAlignment(TextAlignmentOptions::Center);
//   Vector2 size = label->GetPreferredValues("wider text");
//   label->SetFont(Resources::Load<TMP_FontAsset>("Fonts/NotoSans"));
//   label->SetFontSharedMaterial(Resources::Load<Material>("Fonts/NotoSans Outline"));

#include <cstdint>
#include <string>

#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/core/vector4.h"
#include "platform/engine/render/material.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/tmp_font_asset.h"

namespace platform::engine {

enum class TextAlignmentOptions : int32_t {
  TopLeft = 257,
  Top = 258,
  TopRight = 260,
  TopJustified = 264,
  Left = 513,
  Center = 514,
  Right = 516,
  Justified = 520,
  BottomLeft = 1025,
  Bottom = 1026,
  BottomRight = 1028,
  BottomJustified = 1032,
};

enum class TextOverflowModes : int32_t { Overflow = 0, Ellipsis = 1, Masking = 2, Truncate = 3 };

class TMP_Text : public Graphic, public ILayoutElement {
 public:
  ENGINE_COMPONENT(TMP_Text);

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size);
  TextAlignmentOptions alignment() const { return alignment_; }
  void SetAlignment(TextAlignmentOptions a);
  bool enableWordWrapping() const { return wordWrap_; }
  void SetEnableWordWrapping(bool wrap);
  // None until set. Changing the font leaves the shared material as it is.
  const Ref<TMP_FontAsset>& font() const { return font_; }
  void SetFont(Ref<TMP_FontAsset> font);
  // The material every text of that font may share; none until set.
  const Ref<Material>& fontSharedMaterial() const { return fontSharedMaterial_; }
  void SetFontSharedMaterial(Ref<Material> material);
  bool richText = true;
  float lineSpacing = 0.0f;  // extra, in em / 100 as the component counts it
  // Auto-sizing as state: components switch it and set its largest size; the headless layout
  // keeps fontSize either way.
  bool enableAutoSizing = false;
  float fontSizeMax = 72.0f;
  TextOverflowModes overflowMode = TextOverflowModes::Overflow;
  // Left, top, right and bottom margins inside the rect, as state: the headless layout keeps the
  // whole rect.
  Vector4 margin;

  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0.0f; }
  float minHeight() const override { return 0.0f; }
  // The size the text would take unwrapped (width) and wrapped at the current width (height).
  Vector2 GetPreferredValues() const { return {preferredWidth(), preferredHeight()}; }
  Vector2 GetPreferredValues(const std::string& text) const;
  // Whether the text is taller than the rect.
  bool isTextOverflowing() const;
  // Rebuilds the geometry now.
  void ForceMeshUpdate() { Rebuild(); }
  // The number of visible characters as laid out.
  int32_t characterCount() const;
  // The index of the rich-text link (<link=...>, numbered from 0 in the order they open) whose
  // laid-out character cell holds the point, in the rect transform's local space; -1 for none.
  int32_t FindLinkAt(Vector2 localPoint) const;
  // The lines as drawn in the current rect.
  TextLayout Layout() const { return Layout(text_, true); }

 protected:
  TMP_Text() = default;
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  TextLayout Layout(const std::string& text, bool wrapAtWidth) const;
  std::string text_;
  float fontSize_ = 36.0f;
  TextAlignmentOptions alignment_ = TextAlignmentOptions::TopLeft;
  bool wordWrap_ = true;
  Ref<TMP_FontAsset> font_;
  Ref<Material> fontSharedMaterial_;
};

class Camera;

// Link hit tests on rich texts, as the text component's utilities offer them.
class TMP_TextUtilities {
 public:
  // The link of `text` under a screen position, seen through `camera` (none for an overlay
  // canvas, whose world is the screen); -1 when no link's characters lie under it.
  //   int link = TMP_TextUtilities::FindIntersectingLink(*label, Input::mousePosition(), nullptr);
  static int32_t FindIntersectingLink(const TMP_Text& text, Vector3 position, const Camera* camera);
};

class TextMeshProUGUI final : public TMP_Text {
 public:
  ENGINE_COMPONENT(TextMeshProUGUI);
};

// World-space text: a text mesh in the scene rather than a graphic of a canvas.
class TextMeshPro final : public TMP_Text {
 public:
  ENGINE_COMPONENT(TextMeshPro);
};

}  // namespace platform::engine
