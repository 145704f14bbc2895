// The relative layout: sizes and anchors to the container and to earlier children.

#include "platform/phone/relative_layout.h"

#include <gtest/gtest.h>

#include "platform/phone/label.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace platform::phone {
namespace {

TEST(RelativeLayoutTest, PlacesChildrenByRulesAndFollowsTheFrame) {
  testing_support::PhoneTestEnvironment env;
  auto box = std::make_shared<RelativeLayout>(Rect{0, 140, 335, 300});
  auto title = std::make_shared<View>();
  auto ok = std::make_shared<View>();
  auto spanned = std::make_shared<View>();
  RelativeLayout::Rule t;
  t.width = Dimension::Fraction(1);
  t.height = Dimension::Fixed(24);
  t.top = Anchor{nullptr, Edge::Top, 20};
  box->SetRule(title, t);
  RelativeLayout::Rule o;
  o.width = Dimension::Fixed(200);
  o.height = Dimension::Fixed(40);
  o.top = Anchor{title.get(), Edge::Bottom, 16};
  o.centerX = Anchor{nullptr, Edge::CenterX, 0};
  box->SetRule(ok, o);
  RelativeLayout::Rule s;
  s.height = Dimension::Fixed(10);
  s.left = Anchor{nullptr, Edge::Left, 15};
  s.right = Anchor{nullptr, Edge::Right, 15};
  s.bottom = Anchor{nullptr, Edge::Bottom, 5};
  box->SetRule(spanned, s);
  EXPECT_EQ(title->Frame(), (Rect{0, 20, 335, 24}));
  EXPECT_EQ(ok->Frame(), (Rect{67.5, 60, 200, 40}));
  EXPECT_EQ(spanned->Frame(), (Rect{15, 285, 305, 10}));
  box->SetFrame({0, 0, 375, 400});
  EXPECT_EQ(title->Frame().Width(), 375);
  EXPECT_EQ(ok->Frame().MinX(), 87.5);
  EXPECT_EQ(spanned->Frame(), (Rect{15, 385, 345, 10}));
}

TEST(RelativeLayoutTest, AnAnchorToALaterChildIsReadAsTheContainer) {
  testing_support::PhoneTestEnvironment env;
  auto box = std::make_shared<RelativeLayout>(Rect{0, 0, 100, 100});
  auto first = std::make_shared<View>();
  auto later = std::make_shared<View>(Rect{0, 50, 10, 10});
  box->AddSubview(later);
  RelativeLayout::Rule r;
  r.width = Dimension::Fixed(10);
  r.height = Dimension::Fixed(10);
  r.top = Anchor{later.get(), Edge::Top, 5};  // later's top is 50
  box->SetRule(first, r);
  EXPECT_EQ(first->Frame().MinY(), 5);
}

TEST(RelativeLayoutTest, WrapTakesTheMeasuredSize) {
  testing_support::PhoneTestEnvironment env;
  auto box = std::make_shared<RelativeLayout>(Rect{0, 0, 300, 100});
  auto label = std::make_shared<Label>();
  label->SetText("abcd");
  label->SetFont(Font::System(20));
  RelativeLayout::Rule r;
  r.width = Dimension::Wrap();
  r.height = Dimension::Wrap();
  r.right = Anchor{nullptr, Edge::Right, 10};
  r.centerY = Anchor{nullptr, Edge::CenterY, 0};
  box->SetRule(label, r);
  EXPECT_EQ(label->Frame(), (Rect{300 - 10 - 44, 50 - 12, 44, 24}));
}

}  // namespace
}  // namespace platform::phone
