#include "frontend/core/login_key_image.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/core/quorvel_sdk_base.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/render/texture.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::EngineFixture;
using platform::engine::GameObject;
using platform::engine::LogType;
using platform::engine::Rect;
using platform::engine::Ref;
using platform::engine::Sprite;
using platform::engine::Texture2D;

using LoginKeyImageTest = EngineFixture;

TEST_F(LoginKeyImageTest, TheAccountKeyPicksTheSpriteAndNoEntryKeepsTheImage) {
  const auto png = Texture2D::Create(6, 3)->EncodeToPNG();
  WriteData("UI/guest.png", std::string(png.begin(), png.end()));
  const Ref<Sprite> initial = Sprite::Create(Texture2D::Create(2, 2), Rect(0, 0, 2, 2));
  Ref<GameObject> go = GameObject::Create("Badge");
  Ref<LoginKeyImage> badge = go->AddComponent<LoginKeyImage>();
  badge->Target = go->AddComponent<platform::engine::Image>();
  badge->Target->SetSprite(initial);
  badge->Sprites["guest"] = "UI/guest";
  badge->Sprites["phone"] = "UI/missing";
  QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();

  badge->Refresh();
  EXPECT_EQ(badge->Target->sprite().get(), initial.get()) << "no login result";
  LoginResult login;
  login.type = "wechat";
  sdk.SetLoginResult(login);
  badge->Refresh();
  EXPECT_EQ(badge->Target->sprite().get(), initial.get()) << "an account key without an entry";

  login.type = "guest";
  sdk.SetLoginResult(login);
  StepFrames(1);  // it refreshes when it starts
  ASSERT_TRUE(badge->Target->sprite());
  EXPECT_EQ(badge->Target->sprite()->name(), "guest");
  EXPECT_EQ(badge->Target->sprite()->rect().width, 6);

  // An entry whose sprite is missing empties the image, as the engine's assignment would, and
  // names the path.
  login.type = "phone";
  sdk.SetLoginResult(login);
  badge->Refresh();
  EXPECT_FALSE(badge->Target->sprite());
  EXPECT_TRUE(logs().Contains(LogType::Warning, "UI/missing"));
}

}  // namespace
}  // namespace frontend
