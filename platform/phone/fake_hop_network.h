#pragma once

// A scripted network for route traces: each hop limit reaches one hop (a router or the
// destination), which answers each probe, stays silent, or makes the receive fail; sockets are
// counted so that a test sees every one closed. Installs itself when made and uninstalls when
// it goes. Thread-safe.
//
//   FakeHopNetwork net;
//   net.SetHops({{"10.0.0.1"}, {"172.16.0.1"}, {"203.0.113.9"}});   // three answering hops
//   ... run the trace ...
//   EXPECT_EQ(net.OpenSockets(), 0);
//
// A hop's outcomes are taken per probe in order, the last one repeating ({} answers every
// probe). Hop limits past the list are silent.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/phone/hop_network.h"

namespace platform::phone {

class FakeHopNetwork final : public HopNetwork {
 public:
  enum class Outcome { kAnswer, kSilent, kReceiveError };
  struct Hop {
    std::string address;
    std::vector<Outcome> outcomes{};
  };

  FakeHopNetwork();
  ~FakeHopNetwork() override;
  FakeHopNetwork(const FakeHopNetwork&) = delete;
  FakeHopNetwork& operator=(const FakeHopNetwork&) = delete;

  void SetHops(std::vector<Hop> hops);
  // Failures: the n-th socket call (from 1), the hop limit `hops`, a short send at that hop
  // limit, the non-blocking switch.
  void FailSocket(int nth);
  void FailHopLimit(int hops);
  void ShortSendAt(int hops);
  void FailNonBlocking();
  // Runs after each probe is sent, with its hop limit (a test stops the trace from here).
  void OnSend(std::function<void(int hops)> hook);

  int OpenSockets() const;
  int SocketsMade() const;
  int ProbesSent() const;

  int Socket(int family, int type, int protocol) override;
  int SetHopLimit(int socket, int family, int hops) override;
  int64_t SendTo(int socket, std::span<const uint8_t> data,
                 std::span<const uint8_t> address) override;
  int SetNonBlocking(int socket) override;
  int WaitReadable(int socket, int64_t micros) override;
  int64_t ReceiveFrom(int socket, std::span<uint8_t> buffer, Bytes& from) override;
  int Close(int socket) override;
  int LastError() const override;
  std::string ErrorText(int error) const override;

 private:
  struct Pending {
    Outcome outcome = Outcome::kSilent;
    std::string address;
    int family = 0;
  };
  int Fail(int error) const;

  mutable std::mutex mutex_;
  std::vector<Hop> hops_;
  std::map<int, int> probesAt_;
  std::map<int, int> hopLimit_;
  std::map<int, int> familyOf_;
  std::set<int> open_;
  std::optional<Pending> pending_;
  std::function<void(int)> onSend_;
  int nextSocket_ = 100;
  int socketCalls_ = 0;
  int failSocket_ = 0;
  std::set<int> failHopLimit_;
  std::set<int> shortSend_;
  bool failNonBlocking_ = false;
  int probes_ = 0;
  mutable int lastError_ = 0;
};

}  // namespace platform::phone
