#pragma once

// RemoteConfigClient: the engine's remote-configuration service as RemoteSettings uses it: a
// fetch for an environment whose completion reports where the configuration came from and its
// values. ScriptedRemoteConfigClient is the stand-in the game runs with (there is no remote
// configuration service here): each fetch answers the scripted response at once.
//
//   client->SetFetchCompleted([](const RemoteConfigResponse& r) { ... });
//   client->SetEnvironmentId("domestic");
//   client->Fetch();

#include <functional>
#include <map>
#include <string>

namespace frontend {

struct RemoteConfigResponse {
  // Where the configuration came from: the built-in defaults, the device's cache or the service.
  enum class Origin { Default = 0, Cached = 1, Remote = 2 };
  Origin origin = Origin::Default;
  // The fetched configuration's id and its text values by key.
  std::string configId;
  std::map<std::string, std::string> values;

  std::string GetString(const std::string& key, const std::string& fallback) const {
    const auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
  }
};

class RemoteConfigClient {
 public:
  using Handler = std::function<void(const RemoteConfigResponse&)>;
  virtual ~RemoteConfigClient() = default;
  virtual void SetFetchCompleted(Handler handler) = 0;
  virtual void SetConfigType(const std::string& id) = 0;
  virtual void SetEnvironmentId(const std::string& id) = 0;
  // With the default user and application attributes.
  virtual void Fetch() = 0;
};

class ScriptedRemoteConfigClient final : public RemoteConfigClient {
 public:
  RemoteConfigResponse response;
  std::string configType;
  std::string environmentId;
  int fetches = 0;

  void SetFetchCompleted(Handler handler) override { handler_ = std::move(handler); }
  void SetConfigType(const std::string& id) override { configType = id; }
  void SetEnvironmentId(const std::string& id) override { environmentId = id; }
  void Fetch() override {
    ++fetches;
    if (handler_) handler_(response);
  }

 private:
  Handler handler_;
};

}  // namespace frontend
