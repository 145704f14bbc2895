#include "platform/phone/hop_network.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/phone/network_interfaces.h"

namespace platform::phone {
namespace {

thread_local int t_lastError = 0;

int SystemFamily(int family) {
  if (family == kFamilyIPv4) return AF_INET;
  if (family == kFamilyIPv6) return AF_INET6;
  return -1;
}

// The real sockets. Addresses are translated between the platform's form and the system's.
class PosixHopNetwork final : public HopNetwork {
 public:
  int Socket(int family, int type, int protocol) override {
    const int f = SystemFamily(family);
    if (f < 0 || type != kDatagram) return Fail(EAFNOSUPPORT);
    return Result(::socket(f, SOCK_DGRAM, protocol));
  }
  int SetHopLimit(int socket, int family, int hops) override {
    if (family == kFamilyIPv4) {
      return Result(::setsockopt(socket, IPPROTO_IP, IP_TTL, &hops, sizeof hops));
    }
    if (family == kFamilyIPv6) {
      return Result(::setsockopt(socket, IPPROTO_IPV6, IPV6_UNICAST_HOPS, &hops, sizeof hops));
    }
    return Fail(EAFNOSUPPORT);
  }
  int64_t SendTo(int socket, std::span<const uint8_t> data,
                 std::span<const uint8_t> address) override {
    sockaddr_storage sa{};
    socklen_t length = 0;
    if (!ToSystem(address, sa, length)) return Fail(EINVAL);
    return Result64(::sendto(socket, data.data(), data.size(), 0,
                             reinterpret_cast<const sockaddr*>(&sa), length));
  }
  int SetNonBlocking(int socket) override {
    const int flags = ::fcntl(socket, F_GETFL, 0);
    if (flags < 0) return Result(flags);
    return Result(::fcntl(socket, F_SETFL, flags | O_NONBLOCK));
  }
  int WaitReadable(int socket, int64_t micros) override {
    if (socket < 0 || socket >= FD_SETSIZE) return Fail(EBADF);
    fd_set set;
    FD_ZERO(&set);
    FD_SET(socket, &set);
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(micros / 1000000);
    tv.tv_usec = static_cast<suseconds_t>(micros % 1000000);
    return Result(::select(socket + 1, &set, nullptr, nullptr, &tv));
  }
  int64_t ReceiveFrom(int socket, std::span<uint8_t> buffer, Bytes& from) override {
    sockaddr_storage sa{};
    socklen_t length = sizeof sa;
    const ssize_t n = ::recvfrom(socket, buffer.data(), buffer.size(), 0,
                                 reinterpret_cast<sockaddr*>(&sa), &length);
    if (n < 0) return Result64(n);
    from = FromSystem(sa);
    return n;
  }
  int Close(int socket) override { return Result(::close(socket)); }
  int LastError() const override { return t_lastError; }
  std::string ErrorText(int error) const override {
    char buffer[256] = {};
    return std::string(::strerror_r(error, buffer, sizeof buffer));
  }

 private:
  static int Fail(int error) {
    t_lastError = error;
    return -1;
  }
  static int Result(int r) {
    if (r < 0) t_lastError = errno;
    return r;
  }
  static int64_t Result64(ssize_t r) {
    if (r < 0) t_lastError = errno;
    return r;
  }
  static bool ToSystem(std::span<const uint8_t> a, sockaddr_storage& sa, socklen_t& length) {
    if (a.size() >= 16 && a[1] == kFamilyIPv4) {
      auto* in = reinterpret_cast<sockaddr_in*>(&sa);
      in->sin_family = AF_INET;
      std::memcpy(&in->sin_port, a.data() + 2, 2);
      std::memcpy(&in->sin_addr, a.data() + 4, 4);
      length = sizeof(sockaddr_in);
      return true;
    }
    if (a.size() >= 28 && a[1] == kFamilyIPv6) {
      auto* in6 = reinterpret_cast<sockaddr_in6*>(&sa);
      in6->sin6_family = AF_INET6;
      std::memcpy(&in6->sin6_port, a.data() + 2, 2);
      std::memcpy(&in6->sin6_addr, a.data() + 8, 16);
      length = sizeof(sockaddr_in6);
      return true;
    }
    return false;
  }
  static Bytes FromSystem(const sockaddr_storage& sa) {
    if (sa.ss_family == AF_INET) {
      const auto* in = reinterpret_cast<const sockaddr_in*>(&sa);
      Bytes out(16, 0);
      out[0] = 16;
      out[1] = kFamilyIPv4;
      std::memcpy(out.data() + 2, &in->sin_port, 2);
      std::memcpy(out.data() + 4, &in->sin_addr, 4);
      return out;
    }
    if (sa.ss_family == AF_INET6) {
      const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&sa);
      Bytes out(28, 0);
      out[0] = 28;
      out[1] = kFamilyIPv6;
      std::memcpy(out.data() + 2, &in6->sin6_port, 2);
      std::memcpy(out.data() + 8, &in6->sin6_addr, 16);
      return out;
    }
    return Bytes{0, 0};
  }
};

std::atomic<HopNetwork*> g_installed{nullptr};

}  // namespace

HopNetwork& HopNetwork::Current() {
  static PosixHopNetwork real;
  HopNetwork* installed = g_installed.load();
  return installed ? *installed : real;
}

void HopNetwork::InstallForTesting(HopNetwork* network) { g_installed = network; }

}  // namespace platform::phone
