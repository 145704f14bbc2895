#pragma once

// The BSD sockets a route trace uses, behind one interface so that a test can script the hops
// (FakeHopNetwork) while the device uses the real calls. Families and socket addresses are the
// platform's: family 2 IPv4 and 30 IPv6 (network_interfaces.h), addresses as bytes beginning
// with their length and family (16 bytes IPv4, 28 IPv6); the real backend translates them.
//
//   HopNetwork& net = HopNetwork::Current();
//   int s = net.Socket(kFamilyIPv4, HopNetwork::kDatagram, HopNetwork::kProtocolIcmp);
//   ...
//   net.Close(s);
//
// Every call answers as its system call does: -1 (or a short length) on failure, with the error
// number in LastError(). Any thread; the real backend keeps the error number per thread.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/phone/types.h"

namespace platform::phone {

class HopNetwork {
 public:
  static constexpr int kDatagram = 2;
  static constexpr int kProtocolDefault = 0;
  static constexpr int kProtocolIcmp = 1;
  static constexpr int kProtocolIcmpV6 = 58;

  virtual ~HopNetwork() = default;

  virtual int Socket(int family, int type, int protocol) = 0;
  // The unicast hop limit (IPv4 time-to-live) of outgoing datagrams; 0 or -1.
  virtual int SetHopLimit(int socket, int family, int hops) = 0;
  // The bytes sent, or -1.
  virtual int64_t SendTo(int socket, std::span<const uint8_t> data,
                         std::span<const uint8_t> address) = 0;
  // fcntl's O_NONBLOCK; 0 or -1.
  virtual int SetNonBlocking(int socket) = 0;
  // select(2) for reading: 1 readable, 0 timed out, -1 error.
  virtual int WaitReadable(int socket, int64_t micros) = 0;
  // The bytes received into `buffer` with the sender's address in `from`, or -1.
  virtual int64_t ReceiveFrom(int socket, std::span<uint8_t> buffer, Bytes& from) = 0;
  virtual int Close(int socket) = 0;
  virtual int LastError() const = 0;
  // The system's text of an error number.
  virtual std::string ErrorText(int error) const = 0;

  // The installed network, else the real sockets.
  static HopNetwork& Current();
  // Not owned; nullptr restores the real sockets. Keep it alive while installed.
  static void InstallForTesting(HopNetwork* network);
};

}  // namespace platform::phone
