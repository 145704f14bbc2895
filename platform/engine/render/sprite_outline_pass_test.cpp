#include "platform/engine/render/sprite_outline_pass.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/render/material.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace platform::engine {
namespace {

using Pass = SpriteOutlinePass;

const Color32 kClear(0, 0, 0, 0);
const Color32 kYellow(255, 255, 0, 255);

// A w x h picture, clear but for the pixels listed (x, y from the bottom) at that alpha.
std::vector<Color32> Picture(int32_t w, int32_t h, const std::vector<std::array<int32_t, 3>>& at) {
  std::vector<Color32> pixels(static_cast<std::size_t>(w) * h, kClear);
  for (const auto& [x, y, a] : at) {
    pixels[static_cast<std::size_t>(y) * w + x] = Color32(200, 10, 10, static_cast<uint8_t>(a));
  }
  return pixels;
}

uint8_t AlphaAt(const Pass::Picture& p, int32_t x, int32_t y) {
  return p.pixels[static_cast<std::size_t>(y) * p.width + x].a;
}

int32_t Covered(const Pass::Picture& p) {
  int32_t n = 0;
  for (const Color32& c : p.pixels) n += c.a > 0 ? 1 : 0;
  return n;
}

TEST(SpriteOutlinePassTest, AnOpaquePixelGrowsIntoADiscOfTheRadiusInTheOutlinesColour) {
  const std::vector<Color32> one = Picture(5, 5, {{2, 2, 255}});
  const Pass::Picture p = Pass::Outline(one, 5, 5, 0, 0, 5, 5, 2, kYellow);
  ASSERT_EQ(p.width, 9);
  ASSERT_EQ(p.height, 9);
  // The pixel sits at (4, 4) of the grown picture; a disc of radius 2 holds 13 pixels.
  EXPECT_EQ(Covered(p), 13);
  EXPECT_EQ(AlphaAt(p, 4, 4), 255);
  EXPECT_EQ(AlphaAt(p, 6, 4), 255);  // two to the right
  EXPECT_EQ(AlphaAt(p, 5, 5), 255);  // diagonal, within the radius
  EXPECT_EQ(AlphaAt(p, 6, 6), 0);    // diagonal, beyond it
  EXPECT_EQ(AlphaAt(p, 7, 4), 0);
  const Color32 c = p.pixels[static_cast<std::size_t>(4) * p.width + 4];
  EXPECT_EQ(c.r, 255);
  EXPECT_EQ(c.g, 255);
  EXPECT_EQ(c.b, 0);
}

TEST(SpriteOutlinePassTest, TheOutlineTakesTheMostOpaqueNearPixelTimesTheColoursAlpha) {
  const std::vector<Color32> two = Picture(6, 1, {{1, 0, 100}, {3, 0, 240}});
  const Pass::Picture p = Pass::Outline(two, 6, 1, 0, 0, 6, 1, 1, Color32(0, 0, 255, 128));
  ASSERT_EQ(p.width, 8);
  // The pixels sit at 2 and 4 of the grown row; 3 lies beside both and takes the more opaque,
  // 1 lies beside the fainter only; alpha x 128 / 255.
  EXPECT_EQ(AlphaAt(p, 3, 1), (240 * 128 + 127) / 255);
  EXPECT_EQ(AlphaAt(p, 1, 1), (100 * 128 + 127) / 255);
  EXPECT_EQ(AlphaAt(p, 2, 0), (100 * 128 + 127) / 255);  // below
  EXPECT_EQ(AlphaAt(p, 0, 1), 0);
}

TEST(SpriteOutlinePassTest, OnlyTheAreaOfTheTextureIsOutlined) {
  // Two sprites side by side in one texture: the outline of the left one does not see the
  // right one's pixel next to it.
  const std::vector<Color32> atlas = Picture(8, 4, {{1, 1, 255}, {4, 1, 255}});
  const Pass::Picture left = Pass::Outline(atlas, 8, 4, 0, 0, 4, 4, 1, kYellow);
  ASSERT_EQ(left.width, 6);
  ASSERT_EQ(left.height, 6);
  EXPECT_EQ(Covered(left), 5);  // the one pixel's cross
}

TEST(SpriteOutlinePassTest, WhatCannotBeOutlinedGivesNothing) {
  const std::vector<Color32> one = Picture(4, 4, {{1, 1, 255}});
  struct Case {
    std::string name;
    int32_t width, height, x, y, w, h;
  };
  const Case cases[] = {
      {"pixels of another size", 5, 4, 0, 0, 4, 4},
      {"an empty area", 4, 4, 2, 2, 0, 3},
      {"an area outside", 4, 4, 9, 9, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(
        Pass::Outline(one, c.width, c.height, c.x, c.y, c.w, c.h, 2, kYellow).pixels.empty());
  }
  const std::vector<Color32> wide(static_cast<std::size_t>(Pass::kMaxSide), kClear);
  EXPECT_TRUE(
      Pass::Outline(wide, Pass::kMaxSide, 1, 0, 0, Pass::kMaxSide, 1, 1, kYellow).pixels.empty());
  // A radius beyond the widest is drawn the widest.
  EXPECT_EQ(Pass::Outline(one, 4, 4, 0, 0, 4, 4, 1000, kYellow).width, 4 + 2 * Pass::kMaxRadius);
}

TEST(SpriteOutlinePassTest, TheWidthInSpritePixelsBecomesTexelsOfTheImagesTexture) {
  struct Case {
    float width, spriteWide;
    int32_t texels, radius;
  };
  const Case cases[] = {
      {2.0f, 64.0f, 64, 2},   // one texel a sprite pixel
      {2.0f, 64.0f, 128, 4},  // a texture of twice the resolution
      {3.0f, 0.0f, 50, 3},    // no sprite size: the texels are the sprite's pixels
      {0.0f, 64.0f, 64, 0},   // no width
      {-1.0f, 64.0f, 64, 0},  // none either
      {1000.0f, 10.0f, 10, Pass::kMaxRadius},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " on " + std::to_string(c.texels));
    EXPECT_EQ(Pass::RadiusTexels(c.width, c.spriteWide, c.texels), c.radius);
  }
}

class SpriteOutlineMaterialTest : public EngineFixture {};

TEST_F(SpriteOutlineMaterialTest, AMaterialAsksForAnOutlineOnlyWhenEnabledWideAndVisible) {
  const Ref<Material> m = Material::Create(Shader::Find(Pass::kShader));
  EXPECT_FALSE(Pass::Of(m.get()));  // not enabled
  m->SetFloat(Pass::kEnabled, 1.0f);
  EXPECT_FALSE(Pass::Of(m.get()));  // no width
  m->SetFloat(Pass::kWidth, 3.0f);
  m->SetColor(Pass::kColor, Color(0, 1, 0, 1));
  m->SetVector(Pass::kSpriteSize, Vector4(40, 20, 0, 0));
  const auto settings = Pass::Of(m.get());
  ASSERT_TRUE(settings);
  EXPECT_FLOAT_EQ(settings->width, 3.0f);
  EXPECT_FLOAT_EQ(settings->color.g, 1.0f);
  EXPECT_FLOAT_EQ(settings->spriteSize.x, 40.0f);
  m->SetColor(Pass::kColor, Color(0, 1, 0, 0));
  EXPECT_FALSE(Pass::Of(m.get()));  // fully transparent
  EXPECT_FALSE(Pass::Of(nullptr));
}

}  // namespace
}  // namespace platform::engine
