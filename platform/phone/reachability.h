#pragma once

// Reachability of a host or an address, from the network conditions (network_conditions.h):
// the link-local network 169.254.0.0 answers the Wi-Fi flags, every other target the internet
// flags.
//
//   auto r = Reachability::ForAddress(zeroSockaddr);   // nullptr for a malformed address
//   r->Flags();                                        // 0x2 by default
//   r->Schedule([](uint32_t flags) { ... });           // on main, once per change
//
// Addresses are socket-address bytes as the platform passes them: length, family (2 IPv4, 30
// IPv6), port, address. Thread-safe; dropping the object stops its callback.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

namespace platform::phone {

class Reachability {
 public:
  using Callback = std::function<void(uint32_t flags)>;

  // nullptr for an empty host name.
  static std::shared_ptr<Reachability> ForHost(std::string host);
  // nullptr when the bytes are no IPv4 (16 bytes, family 2) or IPv6 (28 bytes, family 30)
  // socket address.
  static std::shared_ptr<Reachability> ForAddress(std::span<const uint8_t> address);

  std::optional<uint32_t> Flags() const;
  // The callback runs on the main queue after each change of this target's flags. Replaces an
  // earlier one; false when the callback is empty.
  bool Schedule(Callback callback);
  void Unschedule();

  ~Reachability();
  Reachability(const Reachability&) = delete;
  Reachability& operator=(const Reachability&) = delete;

 private:
  explicit Reachability(bool localWifi);
  struct Watch;
  const bool localWifi_;
  std::mutex mutex_;
  std::shared_ptr<Watch> watch_;
};

}  // namespace platform::phone
