#include "accountsdk/foundation/config/qv_sdk_config_model.h"

#include "platform/phone/json_reader.h"

namespace accountsdk {
namespace {

using platform::phone::Value;

// A configuration file is a few kilobytes; this bounds a hostile one.
constexpr std::size_t kMaxConfigBytes = 1 << 20;

std::optional<std::string> TextOf(const Value& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return std::string(value.get<bool>() ? "1" : "0");
  if (value.is_number()) return value.dump();
  return std::nullopt;
}

#define QV_SDK_CONFIG_COUNT(name) +1
static_assert(0 QV_SDK_CONFIG_FIELDS(QV_SDK_CONFIG_COUNT) == QVSDKConfigModel::kFieldCount);
#undef QV_SDK_CONFIG_COUNT

}  // namespace

const std::array<std::string_view, QVSDKConfigModel::kFieldCount>& QVSDKConfigModel::FieldNames() {
#define QV_SDK_CONFIG_NAME(name) #name,
  static const std::array<std::string_view, kFieldCount> names = {
      QV_SDK_CONFIG_FIELDS(QV_SDK_CONFIG_NAME)};
#undef QV_SDK_CONFIG_NAME
  return names;
}

std::optional<QVSDKConfigModel> QVSDKConfigModel::FromJson(const Value& json) {
  if (!json.is_object()) return std::nullopt;
  QVSDKConfigModel model;
#define QV_SDK_CONFIG_READ(name)                            \
  if (const auto it = json.find(#name); it != json.end()) { \
    model.name = TextOf(*it);                               \
  }
  QV_SDK_CONFIG_FIELDS(QV_SDK_CONFIG_READ)
#undef QV_SDK_CONFIG_READ
  return model;
}

std::optional<QVSDKConfigModel> QVSDKConfigModel::FromJsonText(std::string_view text) {
  const auto json = platform::phone::ParseJsonBounded(text, kMaxConfigBytes);
  if (!json) return std::nullopt;
  return FromJson(*json);
}

Value QVSDKConfigModel::ToJson() const {
  Value json = Value::object();
#define QV_SDK_CONFIG_WRITE(name) \
  if (name) json[#name] = *name;
  QV_SDK_CONFIG_FIELDS(QV_SDK_CONFIG_WRITE)
#undef QV_SDK_CONFIG_WRITE
  return json;
}

std::optional<std::string>* QVSDKConfigModel::Field(std::string_view fieldName) {
#define QV_SDK_CONFIG_FIND(name) \
  if (fieldName == #name) return &name;
  QV_SDK_CONFIG_FIELDS(QV_SDK_CONFIG_FIND)
#undef QV_SDK_CONFIG_FIND
  return nullptr;
}

const std::optional<std::string>* QVSDKConfigModel::Field(std::string_view fieldName) const {
  return const_cast<QVSDKConfigModel*>(this)->Field(fieldName);
}

}  // namespace accountsdk
