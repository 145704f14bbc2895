#include "accountsdk/foundation/stores/net_trace_route.h"

#include <arpa/inet.h>
#include <spdlog/spdlog.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "accountsdk/foundation/stores/net_get_address.h"
#include "accountsdk/foundation/stores/net_timer.h"
#include "base/logging.h"
#include "platform/phone/hop_network.h"
#include "platform/phone/network_interfaces.h"

namespace accountsdk {
namespace {

using platform::phone::HopNetwork;
using platform::phone::kFamilyIPv4;
using platform::phone::kFamilyIPv6;

auto NetTraceRouteLog() { return base::GetLogger("NetTraceRoute"); }

// The probe's payload: the first 8 bytes of an HTTP request line.
constexpr std::string_view kProbe = std::string_view("GET / HTTP/1.1\r\n\r\n").substr(0, 8);
constexpr std::size_t kReceiveBytes = 100;

// A socket that closes when it goes.
class TraceSocket {
 public:
  TraceSocket(HopNetwork& net, int family, int protocol)
      : net_(net), fd_(net.Socket(family, HopNetwork::kDatagram, protocol)) {}
  ~TraceSocket() {
    if (fd_ >= 0) net_.Close(fd_);
  }
  TraceSocket(const TraceSocket&) = delete;
  TraceSocket& operator=(const TraceSocket&) = delete;
  int fd() const { return fd_; }
  bool ok() const { return fd_ >= 0; }

 private:
  HopNetwork& net_;
  const int fd_;
};

// The socket address of the destination, in the platform's form.
std::optional<platform::phone::Bytes> Destination(const std::string& address, int32_t port,
                                                  int& family) {
  family = address.find(':') != std::string::npos ? kFamilyIPv6 : kFamilyIPv4;
  const auto bytes = platform::phone::ParseAddress(family, address);
  if (!bytes) return std::nullopt;
  const uint16_t netPort = htons(static_cast<uint16_t>(port));
  platform::phone::Bytes sa(family == kFamilyIPv6 ? 28 : 16, 0);
  sa[0] = static_cast<uint8_t>(sa.size());
  sa[1] = static_cast<uint8_t>(family);
  std::memcpy(sa.data() + 2, &netPort, 2);
  std::memcpy(sa.data() + (family == kFamilyIPv6 ? 8 : 4), bytes->data(), bytes->size());
  return sa;
}

// The sender's address as text; `current` when the family is neither.
std::string SenderText(const platform::phone::Bytes& from, const std::string& current) {
  if (from.size() >= 24 && from[1] == kFamilyIPv6) {
    return NetGetAddress::FormatIPV6Address(std::span<const uint8_t>(from.data() + 8, 16))
        .value_or(current);
  }
  if (from.size() >= 8 && from[1] == kFamilyIPv4) {
    uint32_t a = 0;
    std::memcpy(&a, from.data() + 4, 4);
    return NetGetAddress::FormatIPV4Address(a).value_or(current);
  }
  return current;
}

std::string Milliseconds(int64_t micros) {
  char text[32];
  std::snprintf(text, sizeof text, "%0.2fms\t", static_cast<double>(micros) / 1000.0);
  return text;
}

}  // namespace

NetTraceRoute::NetTraceRoute(int32_t maxTTL, int32_t timeout, int32_t maxAttempts, int32_t port)
    : udpPort_(port), maxTTL_(maxTTL), readTimeout_(timeout), maxAttempts_(maxAttempts) {}

void NetTraceRoute::SetDelegate(std::weak_ptr<NetTraceRouteDelegate> delegate) {
  std::lock_guard lock(running_);
  delegate_ = std::move(delegate);
}

void NetTraceRoute::Append(const std::string& line) const {
  std::shared_ptr<NetTraceRouteDelegate> d;
  {
    std::lock_guard lock(running_);
    d = delegate_.lock();
  }
  if (d) d->AppendRouteLog(line);
}

void NetTraceRoute::End(const std::string& status) const {
  std::shared_ptr<NetTraceRouteDelegate> d;
  {
    std::lock_guard lock(running_);
    d = delegate_.lock();
  }
  if (d) d->TraceRouteDidEnd(status);
}

void NetTraceRoute::StopTrace() {
  std::lock_guard lock(running_);
  isrunning_ = false;
}

bool NetTraceRoute::IsRunning() const {
  std::lock_guard lock(running_);
  return isrunning_;
}

bool NetTraceRoute::DoTraceRoute(const std::string& host) {
  const auto addresses = NetGetAddress::GetDNSsWithDormain(host);
  int family = 0;
  const auto destination =
      addresses.empty() ? std::nullopt : Destination(addresses.front(), udpPort_, family);
  if (!destination) {
    Append(kNoHostAddress);
    End("0");
    return false;
  }
  const std::string destinationText = addresses.front();
  {
    std::lock_guard lock(running_);
    isrunning_ = true;
  }
  const auto stopped = [this](const char* line) {
    {
      std::lock_guard lock(running_);
      isrunning_ = false;
    }
    Append(line);
    End("0");
    return false;
  };
  HopNetwork& net = HopNetwork::Current();
  const TraceSocket receiver(
      net, family, family == kFamilyIPv6 ? HopNetwork::kProtocolIcmpV6 : HopNetwork::kProtocolIcmp);
  if (!receiver.ok()) return stopped(kNoReceiveSocket);
  const TraceSocket sender(net, family, HopNetwork::kProtocolDefault);
  if (!sender.ok()) return stopped(kNoSendSocket);

  bool failed = false;
  const std::span<const uint8_t> probe(reinterpret_cast<const uint8_t*>(kProbe.data()),
                                       kProbe.size());
  for (int32_t ttl = 1; ttl <= maxTTL_;) {
    if (net.SetHopLimit(sender.fd(), family, ttl) != 0) {
      Append(kHopLimitFailed);
      failed = true;
    }
    std::string line = std::to_string(ttl) + "\t";
    std::string hopAddress = "***";
    bool answered = false;
    for (int32_t attempt = 0; attempt < maxAttempts_; ++attempt) {
      const int64_t start = NetTimer::GetMicroSeconds();
      const int64_t sent = net.SendTo(sender.fd(), probe, *destination);
      if (sent != static_cast<int64_t>(probe.size())) {
        NetTraceRouteLog()->warn("Error sending to server: {} {}", net.LastError(), sent);
        line += "*\t";
        failed = true;
      }
      if (net.SetNonBlocking(receiver.fd()) != 0) {
        NetTraceRouteLog()->error("fcntl socket error!");
        {
          std::lock_guard lock(running_);
          isrunning_ = false;
        }
        End("0");
        return true;
      }
      if (net.WaitReadable(receiver.fd(), kReplyWaitMicros) <= 0) break;
      std::array<uint8_t, kReceiveBytes> buffer{};
      platform::phone::Bytes from;
      if (net.ReceiveFrom(receiver.fd(), buffer, from) < 0) {
        line += net.ErrorText(net.LastError()) + "\t";
        failed = true;
      } else {
        const int64_t micros = NetTimer::ComputeDurationSince(start);
        hopAddress = SenderText(from, hopAddress);
        if (attempt == 0) line += hopAddress + "\t\t";
        line += Milliseconds(micros);
        answered = true;
      }
      bool stop = false;
      {
        std::lock_guard lock(running_);
        stop = !isrunning_;
      }
      if (stop) {
        ttl = maxTTL_;
        answered = true;
        break;
      }
    }
    if (answered) {
      Append(line);
    } else {
      Append(std::to_string(ttl) + "\t********\t");
    }
    if (hopAddress == destinationText || ttl >= maxTTL_) break;
    ++ttl;
  }
  {
    std::lock_guard lock(running_);
    isrunning_ = false;
  }
  End("1");
  return failed;
}

}  // namespace accountsdk
