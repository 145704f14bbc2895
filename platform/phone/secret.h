#pragma once

// A key, password or token held so that it cannot reach a log by accident: it prints as "***"
// through streams, fmt/spdlog and GoogleTest, and its bytes are wiped when it goes away. Only
// `Reveal()` gives the text, at the one place that must use it (a cipher, a request field).
//
//   Secret key = Settings::Get().SecretValue("sdk.aes_key");
//   logger->info("key {}", key);          // "key ***"
//   Encrypt(key.Reveal(), ...);

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace platform::phone {

class Secret {
 public:
  Secret() = default;
  explicit Secret(std::string value) : value_(std::move(value)) {}
  Secret(const Secret& other) : value_(other.value_) {}
  Secret& operator=(const Secret& other);
  Secret(Secret&& other) noexcept;
  Secret& operator=(Secret&& other) noexcept;
  ~Secret() { Wipe(); }

  const std::string& Reveal() const { return value_; }
  std::span<const uint8_t> RevealBytes() const {
    return {reinterpret_cast<const uint8_t*>(value_.data()), value_.size()};
  }
  bool empty() const { return value_.empty(); }
  std::size_t size() const { return value_.size(); }

  // Compares in time independent of where the texts differ.
  friend bool operator==(const Secret& a, const Secret& b);

  friend std::ostream& operator<<(std::ostream& out, const Secret&) { return out << "***"; }

 private:
  void Wipe() noexcept;
  std::string value_;
};

}  // namespace platform::phone

template <>
struct fmt::formatter<platform::phone::Secret> : fmt::formatter<std::string_view> {
  template <typename Context>
  auto format(const platform::phone::Secret&, Context& ctx) const {
    return fmt::formatter<std::string_view>::format("***", ctx);
  }
};
