#include "platform/phone/property_list.h"

#include <plist/plist.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <string>

#include "base/date_time.h"
#include "platform/phone/codecs.h"
#include "platform/phone/file_util.h"
#include "platform/phone/json_reader.h"

namespace platform::phone {
namespace {

// Property-list dates count seconds from 2001-01-01 00:00:00 UTC.
constexpr int64_t kPlistEpochUnixSeconds = 978'307'200;

struct PlistDeleter {
  void operator()(void* p) const { plist_free(static_cast<plist_t>(p)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

std::string TakeString(char* s) {
  std::string out = s ? s : "";
  std::free(s);
  return out;
}

std::optional<Value> ToValue(plist_t node, int depth) {
  if (depth > kMaxJsonDepth) return std::nullopt;
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      uint8_t b = 0;
      plist_get_bool_val(node, &b);
      return Value(b != 0);
    }
    case PLIST_UINT: {
      uint64_t u = 0;
      plist_get_uint_val(node, &u);
      // libplist keeps negative integers as their two's complement.
      return Value(static_cast<int64_t>(u));
    }
    case PLIST_UID: {
      uint64_t u = 0;
      plist_get_uid_val(node, &u);
      return Value(u);
    }
    case PLIST_REAL: {
      double d = 0;
      plist_get_real_val(node, &d);
      return Value(d);
    }
    case PLIST_STRING: {
      // By pointer and length: the copying getter asserts on texts holding a zero byte.
      uint64_t length = 0;
      const char* s = plist_get_string_ptr(node, &length);
      return Value(std::string(s ? s : "", s ? length : 0));
    }
    case PLIST_DATA: {
      char* d = nullptr;
      uint64_t length = 0;
      plist_get_data_val(node, &d, &length);
      std::string b64 = Base64Encode(
          std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(d), d ? length : 0));
      std::free(d);
      return Value(std::move(b64));
    }
    case PLIST_DATE: {
      int32_t sec = 0;
      int32_t usec = 0;
      plist_get_date_val(node, &sec, &usec);
      try {
        const auto t = base::DateTime::FromUnixSeconds(kPlistEpochUnixSeconds + sec);
        return Value(base::FormatDateTime(t, "yyyy-MM-dd'T'HH:mm:ss'Z'"));
      } catch (const std::out_of_range&) {
        return std::nullopt;
      }
    }
    case PLIST_ARRAY: {
      Value out = Value::array();
      const uint32_t n = plist_array_get_size(node);
      for (uint32_t i = 0; i < n; ++i) {
        auto item = ToValue(plist_array_get_item(node, i), depth + 1);
        if (!item) return std::nullopt;
        out.push_back(std::move(*item));
      }
      return out;
    }
    case PLIST_DICT: {
      Value out = Value::object();
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      while (it) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, it, &key, &item);
        if (!item) {
          std::free(key);
          break;
        }
        const std::string k = TakeString(key);
        auto v = ToValue(item, depth + 1);
        if (!v) {
          std::free(it);
          return std::nullopt;
        }
        out[k] = std::move(*v);
      }
      std::free(it);
      return out;
    }
    default:
      return std::nullopt;
  }
}

plist_t FromValue(const Value& v) {
  switch (v.type()) {
    case Value::value_t::boolean:
      return plist_new_bool(v.get<bool>() ? 1 : 0);
    case Value::value_t::number_integer:
      return plist_new_uint(static_cast<uint64_t>(v.get<int64_t>()));
    case Value::value_t::number_unsigned:
      return plist_new_uint(v.get<uint64_t>());
    case Value::value_t::number_float:
      return plist_new_real(v.get<double>());
    case Value::value_t::string:
      return plist_new_string(v.get_ref<const std::string&>().c_str());
    case Value::value_t::array: {
      plist_t a = plist_new_array();
      for (const auto& item : v) {
        if (plist_t p = FromValue(item)) plist_array_append_item(a, p);
      }
      return a;
    }
    case Value::value_t::object: {
      plist_t d = plist_new_dict();
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (plist_t p = FromValue(it.value())) plist_dict_set_item(d, it.key().c_str(), p);
      }
      return d;
    }
    default:
      return nullptr;
  }
}

// Whether the XML's <array> and <dict> elements nest no deeper than `maxDepth`, checked before
// the parser sees the text.
bool XmlDepthWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  for (std::size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
    const std::string_view rest = text.substr(i + 1);
    const auto opens = [&rest](std::string_view name) {
      if (!rest.starts_with(name) || rest.size() <= name.size()) return false;
      const char next = rest[name.size()];
      return next == '>' || next == ' ' || next == '\t' || next == '\n' || next == '\r';
    };
    if (opens("array") || opens("dict")) {
      if (++depth > maxDepth) return false;
    } else if (rest.starts_with("/array>") || rest.starts_with("/dict>")) {
      if (depth > 0) --depth;
    }
  }
  return true;
}

}  // namespace

std::optional<Value> ParsePropertyList(std::span<const uint8_t> bytes, std::size_t maxBytes) {
  if (bytes.empty() || bytes.size() > maxBytes ||
      bytes.size() > std::numeric_limits<uint32_t>::max()) {
    return std::nullopt;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!plist_is_binary(text.data(), static_cast<uint32_t>(text.size())) &&
      !XmlDepthWithin(text, kMaxJsonDepth)) {
    return std::nullopt;
  }
  plist_t root = nullptr;
  plist_from_memory(text.data(), static_cast<uint32_t>(text.size()), &root);
  if (!root) return std::nullopt;
  PlistPtr owner(root);
  return ToValue(root, 0);
}

std::optional<Value> ReadPropertyList(const std::filesystem::path& path, std::size_t maxBytes) {
  auto bytes = ReadFile(path, maxBytes);
  if (!bytes) return std::nullopt;
  return ParsePropertyList(*bytes, maxBytes);
}

std::string PropertyListXml(const Value& value) {
  PlistPtr root(FromValue(value));
  if (!root) return {};
  char* xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(static_cast<plist_t>(root.get()), &xml, &length);
  std::string out(xml ? xml : "", xml ? length : 0);
  plist_to_xml_free(xml);
  return out;
}

Expected<void> WritePropertyList(const std::filesystem::path& path, const Value& value) {
  const std::string xml = PropertyListXml(value);
  if (xml.empty()) return Expected<void>::Failure("the value has no property-list form");
  return WriteAtomically(path, xml, 0600);
}

}  // namespace platform::phone
