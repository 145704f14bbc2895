// The remote settings: the fetch at start for the player's region and what each origin keeps.
#include "frontend/app/remote_settings.h"

#include <gtest/gtest.h>

#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

class RemoteSettingsTest : public EngineFixture {
 protected:
  // The installed client is static and would otherwise carry over into the next test.
  void TearDown() override { RemoteSettings::SetClient(nullptr); }
};

TEST_F(RemoteSettingsTest, ARemoteFetchKeepsItsTextAndIdWhileDefaultsAndTheCacheKeepNothing) {
  struct Case {
    const char* name;
    RemoteConfigResponse::Origin origin;
    const char* text;
    const char* id;
  };
  // The last two columns are the expected text and id, not what the client sends.
  const Case cases[] = {
      {"remote", RemoteConfigResponse::Origin::Remote, "hello", "cfg-7"},
      {"cached", RemoteConfigResponse::Origin::Cached, "", ""},
      {"defaults", RemoteConfigResponse::Origin::Default, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new client per case starts its fetch count at zero, so the check for one fetch holds in
    // each round.
    auto client = std::make_shared<ScriptedRemoteConfigClient>();
    client->response.origin = c.origin;
    client->response.configId = "cfg-7";
    // Each case answers the same id and text, so an empty result can only come from how the origin
    // is handled.
    client->response.values = {{std::string(RemoteSettings::kTextKey), "hello"}};
    // Installed before the component exists, because Start picks up the client on the stepped
    // frame.
    RemoteSettings::SetClient(client);
    const Ref<GameObject> go = GameObject::Create("Settings");
    const Ref<RemoteSettings> settings = go->AddComponent<RemoteSettings>();
    StepFrames(1);
    EXPECT_EQ(client->fetches, 1);
    EXPECT_EQ(client->configType, RemoteSettings::kConfigType);
    EXPECT_EQ(client->environmentId, RemoteSettings::GetEnvironmentId());
    EXPECT_EQ(settings->ConfiguredText, c.text);
    EXPECT_EQ(settings->ConfigurationId, c.id);
    Object::Destroy(go);
    // Gives the destroyed object a frame to go before the next case adds its own component.
    StepFrames(1);
  }
}

}  // namespace
}  // namespace frontend
