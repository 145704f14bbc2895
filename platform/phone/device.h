#pragma once

// The device facts the SDK reads, from the settings ("device.*"), so tests can be any phone:
//
//   "device": {
//     "system_version": "15.0", "system_name": "iOS", "foundation_version": 1900,
//     "model": "iPhone", "name": "iPhone", "idiom": "phone",
//     "machine": "iPhone12,1",            // the kernel's machine field and "hw.machine"
//     "hw_model": "N104AP",               // "hw.model"; false: the control is absent
//     "physical_memory": 4294967296, "home_fs_size": 128000000000, "home_fs_free": 64000000000,
//     "boot_time": 1700000000,            // seconds since 1970; false: the kernel refuses it
//     "battery_level": 0.8,               // 0 to 1; -1 unknown
//     "time_zone_offset": 28800,          // the device zone's offset from GMT in seconds
//     "advertising_id": "…36 characters…",
//     "system_files": {"/path": 1600000000.5}   // creation times of system files
//   }
//
// A file-system size of false is unreadable. The advertising identifier is the zero UUID
// unless the tracking permission is authorised (tracking_authorization.h).
//
//   if (Device::SystemVersionAtLeast(12)) { ... }

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::phone {

class Device {
 public:
  static constexpr const char* kZeroUuid = "00000000-0000-0000-0000-000000000000";

  static std::string SystemVersion();
  // Compares numerically, part by part ("11.10" is past "11.3"); a missing part counts as 0.
  static bool SystemVersionAtLeast(int major, int minor = 0);
  static std::string SystemName();
  // The Foundation framework's version number the SDK compares with (1047.2, 1140.11).
  static double FoundationVersion();
  static std::string Model();
  static std::string Name();
  static std::string Idiom();
  // The kernel's machine identifier; also the system control "hw.machine".
  static std::string Machine();
  // The system control "hw.model", nothing when absent.
  static std::optional<std::string> HwModel();
  static uint64_t PhysicalMemory();
  // Total and free bytes of the home folder's file system; nothing when unreadable.
  static std::optional<int64_t> HomeFileSystemSize();
  static std::optional<int64_t> HomeFileSystemFreeSize();
  // The boot time in seconds since 1970; nothing when the kernel does not answer.
  static std::optional<int64_t> BootTime();
  // 0 to 1, or -1 when unknown (also while battery monitoring is off).
  static double BatteryLevel();
  static void SetBatteryMonitoringEnabled(bool enabled);
  static bool IsBatteryMonitoringEnabled();
  static int64_t TimeZoneOffsetSeconds();
  static std::string AdvertisingIdentifier();
  // The creation time (seconds since 1970) of a system file; nothing when unreadable.
  static std::optional<double> SystemFileCreationTime(std::string_view path);

  static void ResetForTesting();
};

}  // namespace platform::phone
