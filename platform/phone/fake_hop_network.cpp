/*
 * Plays a network path from a script, with no real sockets or waiting. Each send looks up the hop
 * matching the socket's hop limit and leaves one pending reply, which WaitReadable reports and
 * ReceiveFrom consumes. Failures return -1 and keep an errno value for LastError. The state is
 * guarded by one mutex, released before the send hook runs.
 */
#include "platform/phone/fake_hop_network.h"

#include <errno.h>
#include <string.h>

#include <algorithm>
#include <cstring>

#include "platform/phone/network_interfaces.h"

namespace platform::phone {

// Becomes the current network for as long as it lives; the destructor takes it out again.
FakeHopNetwork::FakeHopNetwork() { InstallForTesting(this); }

FakeHopNetwork::~FakeHopNetwork() { InstallForTesting(nullptr); }

void FakeHopNetwork::SetHops(std::vector<Hop> hops) {
  std::lock_guard lock(mutex_);
  hops_ = std::move(hops);
}

void FakeHopNetwork::FailSocket(int nth) {
  std::lock_guard lock(mutex_);
  failSocket_ = nth;
}

void FakeHopNetwork::FailHopLimit(int hops) {
  std::lock_guard lock(mutex_);
  failHopLimit_.insert(hops);
}

void FakeHopNetwork::ShortSendAt(int hops) {
  std::lock_guard lock(mutex_);
  shortSend_.insert(hops);
}

void FakeHopNetwork::FailNonBlocking() {
  std::lock_guard lock(mutex_);
  failNonBlocking_ = true;
}

void FakeHopNetwork::OnSend(std::function<void(int hops)> hook) {
  std::lock_guard lock(mutex_);
  onSend_ = std::move(hook);
}

int FakeHopNetwork::OpenSockets() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(open_.size());
}

int FakeHopNetwork::SocketsMade() const {
  std::lock_guard lock(mutex_);
  return socketCalls_;
}

int FakeHopNetwork::ProbesSent() const {
  std::lock_guard lock(mutex_);
  return probes_;
}

// Changes shared state, so callers must already hold the mutex.
int FakeHopNetwork::Fail(int error) const {
  lastError_ = error;
  return -1;
}

int FakeHopNetwork::Socket(int family, int type, int) {
  std::lock_guard lock(mutex_);
  ++socketCalls_;
  // The count has just been raised, so the script counts from 1, and refused calls count as well.
  if (socketCalls_ == failSocket_) return Fail(EACCES);
  if ((family != kFamilyIPv4 && family != kFamilyIPv6) || type != kDatagram) {
    return Fail(EAFNOSUPPORT);
  }
  // Numbers only go up, so a closed socket's number is not handed out again and its later use
  // gives EBADF.
  const int s = nextSocket_++;
  open_.insert(s);
  familyOf_[s] = family;
  return s;
}

int FakeHopNetwork::SetHopLimit(int socket, int, int hops) {
  std::lock_guard lock(mutex_);
  if (!open_.count(socket)) return Fail(EBADF);
  if (failHopLimit_.count(hops)) return Fail(EINVAL);
  hopLimit_[socket] = hops;
  return 0;
}

int64_t FakeHopNetwork::SendTo(int socket, std::span<const uint8_t> data,
                               std::span<const uint8_t>) {
  std::function<void(int)> hook;
  int hops = 0;
  int64_t sent = 0;
  {
    std::lock_guard lock(mutex_);
    if (!open_.count(socket)) return Fail(EBADF);
    // A socket whose limit was never set sends with 64.
    hops = hopLimit_.count(socket) ? hopLimit_[socket] : 64;
    ++probes_;
    // Probes are counted per hop limit and not per socket, so a new socket goes on in the hop's
    // script where the last one stopped.
    const int probe = probesAt_[hops]++;
    if (shortSend_.count(hops)) {
      lastError_ = EMSGSIZE;
      // Reports one byte less than given, 7 for a probe of 8; the hop's reply is still prepared
      // below.
      sent = data.empty() ? 0 : static_cast<int64_t>(data.size()) - 1;
    } else {
      sent = static_cast<int64_t>(data.size());
    }
    Pending p;
    if (hops >= 1 && static_cast<std::size_t>(hops) <= hops_.size()) {
      // Hop limits start at 1 and the list at 0, so limit 1 picks the first hop.
      const Hop& hop = hops_[static_cast<std::size_t>(hops) - 1];
      p.address = hop.address;
      p.family = hop.address.find(':') != std::string::npos ? kFamilyIPv6 : kFamilyIPv4;
      if (hop.outcomes.empty()) {
        p.outcome = Outcome::kAnswer;
      } else {
        // The last outcome repeats once the list is used up: with silent then answer, probe 0 is
        // silent and probes 1, 2 and later are answered.
        p.outcome = hop.outcomes[std::min<std::size_t>(static_cast<std::size_t>(probe),
                                                       hop.outcomes.size() - 1)];
      }
    }
    // There is one pending reply for the whole network, so a new send replaces one that was not
    // yet received.
    pending_ = p;
    hook = onSend_;
  }
  // Called from a copy after the lock is released, so the hook may call back into this object, for
  // instance to change the hops.
  if (hook) hook(hops);
  return sent;
}

int FakeHopNetwork::SetNonBlocking(int socket) {
  std::lock_guard lock(mutex_);
  if (!open_.count(socket)) return Fail(EBADF);
  if (failNonBlocking_) return Fail(EINVAL);
  return 0;
}

int FakeHopNetwork::WaitReadable(int socket, int64_t) {
  std::lock_guard lock(mutex_);
  if (!open_.count(socket)) return Fail(EBADF);
  // The timeout is ignored: silence returns 0 at once and is used up. A reply or a receive error
  // returns 1 and stays pending for ReceiveFrom.
  if (!pending_ || pending_->outcome == Outcome::kSilent) {
    pending_.reset();
    return 0;
  }
  return 1;
}

int64_t FakeHopNetwork::ReceiveFrom(int socket, std::span<uint8_t> buffer, Bytes& from) {
  std::lock_guard lock(mutex_);
  if (!open_.count(socket)) return Fail(EBADF);
  if (!pending_ || pending_->outcome == Outcome::kSilent) return Fail(EAGAIN);
  const Pending p = *pending_;
  // Cleared before the outcome is looked at, so a receive error is also delivered only once.
  pending_.reset();
  if (p.outcome == Outcome::kReceiveError) return Fail(ECONNREFUSED);
  const auto bytes = ParseAddress(p.family, p.address);
  if (p.family == kFamilyIPv6) {
    // Builds the BSD form of a socket address: a length byte, a family byte, then the address at
    // offset 8 for IPv6 or 4 for IPv4. A hop text that does not parse leaves the address all zero.
    from.assign(28, 0);
    from[0] = 28;
    from[1] = kFamilyIPv6;
    if (bytes) std::memcpy(from.data() + 8, bytes->data(), 16);
  } else {
    from.assign(16, 0);
    from[0] = 16;
    from[1] = kFamilyIPv4;
    if (bytes) std::memcpy(from.data() + 4, bytes->data(), 4);
  }
  // An ICMP time-exceeded message's first bytes.
  const uint8_t reply[] = {11, 0, 0, 0, 0, 0, 0, 0};
  // A smaller buffer gets a shortened reply: 4 bytes of room receive 4 of the 8.
  const std::size_t n = std::min(buffer.size(), sizeof reply);
  std::memcpy(buffer.data(), reply, n);
  return static_cast<int64_t>(n);
}

int FakeHopNetwork::Close(int socket) {
  std::lock_guard lock(mutex_);
  // Erasing an unknown number removes nothing, so closing a socket twice fails the second time.
  if (!open_.erase(socket)) return Fail(EBADF);
  return 0;
}

int FakeHopNetwork::LastError() const {
  std::lock_guard lock(mutex_);
  return lastError_;
}

std::string FakeHopNetwork::ErrorText(int error) const {
  char buffer[256] = {};
  // Uses the returned pointer because the GNU strerror_r may return a fixed text and leave
  // `buffer` untouched.
  return std::string(::strerror_r(error, buffer, sizeof buffer));
}

}  // namespace platform::phone
