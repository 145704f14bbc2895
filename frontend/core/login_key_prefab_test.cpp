#include "frontend/core/login_key_prefab.h"

#include <gtest/gtest.h>

#include "frontend/core/quorvel_sdk_base.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/prefab.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::EngineFixture;
using platform::engine::GameObject;
using platform::engine::LogType;
using platform::engine::PrefabRegistry;
using platform::engine::Ref;

using LoginKeyPrefabTest = EngineFixture;

TEST_F(LoginKeyPrefabTest, TheAccountKeyPicksThePrefabPlacedUnderTheParent) {
  PrefabRegistry::Register("UI/GuestBadge", [] { return GameObject::Create("GuestBadge"); });
  Ref<GameObject> slot = GameObject::Create("Slot");
  Ref<LoginKeyPrefab> spawner = GameObject::Create("Spawner")->AddComponent<LoginKeyPrefab>();
  spawner->Prefabs["guest"] = "UI/GuestBadge";
  spawner->Prefabs["phone"] = "UI/Missing";
  spawner->Parent = slot->transform();
  QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();

  EXPECT_FALSE(spawner->Spawn()) << "no login result";
  LoginResult login;
  login.type = "wechat";
  sdk.SetLoginResult(login);
  EXPECT_FALSE(spawner->Spawn()) << "an account key without an entry";
  login.type = "phone";
  sdk.SetLoginResult(login);
  EXPECT_FALSE(spawner->Spawn());
  EXPECT_TRUE(logs().Contains(LogType::Warning, "UI/Missing"));
  EXPECT_EQ(slot->transform()->childCount(), 0);

  login.type = "guest";
  sdk.SetLoginResult(login);
  StepFrames(1);  // it spawns when it starts
  ASSERT_EQ(slot->transform()->childCount(), 1);
  EXPECT_EQ(slot->transform()->GetChild(0)->gameObject()->name(), "GuestBadge(Clone)");
}

}  // namespace
}  // namespace frontend
