/*
 * Answers questions about the phone by reading the "device.*" settings anew on each call, so a
 * change of settings shows at the next read. A missing key falls back to a default phone, while in
 * the getters that return an optional a present value of the wrong type gives nothing. The one
 * piece of state kept here is the battery monitoring flag, which gates the battery level. The
 * advertising identifier also depends on the tracking permission, asked at each read.
 */
#include "platform/phone/device.h"

#include <atomic>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "platform/phone/settings.h"
#include "platform/phone/tracking_authorization.h"

namespace platform::phone {
namespace {

// Shared by the whole process and atomic, so it may be switched and read from different threads.
std::atomic<bool> g_batteryMonitoring{false};

// The number at the start of `text` (0 when none), moving past it and one ".".
int TakePart(std::string_view& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [next, ec] = std::from_chars(text.data(), end, value);
  // On a failed parse `next` still tells how far to move: nowhere when there are no digits, past
  // all of them when the number overflows. Either way the part counts as 0.
  if (ec != std::errc()) value = 0;
  text.remove_prefix(static_cast<std::size_t>(next - text.data()));
  if (!text.empty() && text.front() == '.') text.remove_prefix(1);
  return value;
}

// A whole number setting; nothing when it is null or no number. Missing: the default.
std::optional<int64_t> OptionalInt(const char* key, std::optional<int64_t> dflt) {
  const auto v = Settings::Get().Find(key);
  if (!v) return dflt;
  if (v->is_number_integer()) return v->get<int64_t>();
  if (v->is_number_unsigned()) {
    const uint64_t u = v->get<uint64_t>();
    return u > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
  }
  if (v->is_number_float()) {
    const double d = v->get<double>();
    // The bounds lie just inside the int64_t range, because casting a double beyond that range is
    // undefined. Within them the cast drops the fraction, so 12.9 gives 12.
    if (!(d > -9.2e18 && d < 9.2e18)) return std::nullopt;  // NaN and out of range too
    return static_cast<int64_t>(d);
  }
  return std::nullopt;
}

}  // namespace

std::string Device::SystemVersion() {
  return Settings::Get().String("device.system_version", "15.0");
}

bool Device::SystemVersionAtLeast(int major, int minor) {
  const std::string version = SystemVersion();
  // The view points into `version`, which has to stay a named local for as long as `rest` is read.
  std::string_view rest = version;
  const int have = TakePart(rest);
  // The minor part matters only when the majors are equal. For "11.10" against 11 and 3, the first
  // call leaves "10" and 10 >= 3 holds; "15" against 15 and 0 leaves an empty rest, which counts
  // as 0 and passes.
  if (have != major) return have > major;
  return TakePart(rest) >= minor;
}

std::string Device::SystemName() { return Settings::Get().String("device.system_name", "iOS"); }

double Device::FoundationVersion() {
  return Settings::Get().Double("device.foundation_version", 1900);
}

std::string Device::Model() { return Settings::Get().String("device.model", "iPhone"); }

std::string Device::Name() { return Settings::Get().String("device.name", "iPhone"); }

std::string Device::Idiom() { return Settings::Get().String("device.idiom", "phone"); }

std::string Device::Machine() { return Settings::Get().String("device.machine", "iPhone12,1"); }

std::optional<std::string> Device::HwModel() {
  const auto v = Settings::Get().Find("device.hw_model");
  // A missing key means the default model; a present value that is not a string, such as false,
  // means the control is absent.
  if (!v) return std::string("N104AP");
  if (!v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

uint64_t Device::PhysicalMemory() {
  const auto v = OptionalInt("device.physical_memory", int64_t{4294967296});
  // The return type has no way to say "unreadable", so an unusable, zero or negative setting
  // becomes 0.
  return v && *v > 0 ? static_cast<uint64_t>(*v) : 0;
}

std::optional<int64_t> Device::HomeFileSystemSize() {
  return OptionalInt("device.home_fs_size", int64_t{128000000000});
}

std::optional<int64_t> Device::HomeFileSystemFreeSize() {
  return OptionalInt("device.home_fs_free", int64_t{64000000000});
}

std::optional<int64_t> Device::BootTime() {
  return OptionalInt("device.boot_time", int64_t{1700000000});
}

double Device::BatteryLevel() {
  if (!g_batteryMonitoring.load()) return -1;
  const double level = Settings::Get().Double("device.battery_level", 0.8);
  // A level outside 0 to 1 is reported as unknown rather than clamped: 80 gives -1, not 1.
  return level < 0 || level > 1 ? -1 : level;
}

void Device::SetBatteryMonitoringEnabled(bool enabled) { g_batteryMonitoring = enabled; }

bool Device::IsBatteryMonitoringEnabled() { return g_batteryMonitoring.load(); }

int64_t Device::TimeZoneOffsetSeconds() {
  // An offset that cannot be read counts as GMT; a missing one is 28800 seconds, eight hours
  // ahead.
  return OptionalInt("device.time_zone_offset", int64_t{28800}).value_or(0);
}

std::string Device::AdvertisingIdentifier() {
  if (TrackingAuthorization::Status() != TrackingAuthorization::kAuthorized) return kZeroUuid;
  return Settings::Get().String("device.advertising_id", "6D92078A-8246-4BA4-AE5B-76104861E7DC");
}

std::optional<double> Device::SystemFileCreationTime(std::string_view path) {
  const auto files = Settings::Get().Find("device.system_files");
  if (!files || !files->is_object()) return std::nullopt;
  // The path is looked up exactly as given, with no normalising, so it must match the setting's
  // key letter for letter.
  const auto it = files->find(std::string(path));
  if (it == files->end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}

void Device::ResetForTesting() { g_batteryMonitoring = false; }

}  // namespace platform::phone
