/*
 * Reads named fields of a JSON object with strict types, and builds a StoredReplay from them. The
 * typed readers go through Find, which treats null like a missing field, and report a wrong type
 * through Fail, which throws.
 */
#include "frontend/app/reply_reader.h"

namespace frontend {

// The reader keeps a reference to the object, not a copy, so the JSON must outlive the reader and
// the pointers it returns.
ReplyReader::ReplyReader(const nlohmann::json& object, std::string_view record)
    : object_(object), record_(record) {
  if (!object_.is_object()) {
    throw std::invalid_argument("the " + record_ + " reply is not a JSON object");
  }
}

const nlohmann::json* ReplyReader::Find(std::string_view name) const {
  const auto it = object_.find(std::string(name));
  if (it == object_.end() || it->is_null()) return nullptr;
  return &*it;
}

// Joins record, field and reason, as in "StoredReplay.Seed is not a whole number".
void ReplyReader::Fail(std::string_view name, std::string_view why) const {
  throw std::invalid_argument(record_ + "." + std::string(name) + " " + std::string(why));
}

std::string ReplyReader::Text(std::string_view name) const {
  const nlohmann::json* value = Find(name);
  if (value == nullptr) return {};
  if (!value->is_string()) Fail(name, "is not a text");
  return value->get<std::string>();
}

bool ReplyReader::Bool(std::string_view name) const {
  const nlohmann::json* value = Find(name);
  if (value == nullptr) return false;
  if (!value->is_boolean()) Fail(name, "is not true or false");
  return value->get<bool>();
}

const nlohmann::json* ReplyReader::Object(std::string_view name) const {
  const nlohmann::json* value = Find(name);
  // A missing field passes through as null, so callers must check the pointer before using it.
  if (value != nullptr && !value->is_object()) Fail(name, "is not an object");
  return value;
}

const nlohmann::json* ReplyReader::Array(std::string_view name) const {
  const nlohmann::json* value = Find(name);
  if (value != nullptr && !value->is_array()) Fail(name, "is not a list");
  return value;
}

StoredReplay ReadStoredReplay(const nlohmann::json& reply) {
  const ReplyReader reader(reply, "StoredReplay");
  StoredReplay replay;
  replay.Caption = reader.Text("Caption");
  // Read as eight bits: 255 is accepted, while 256 or -1 throws as out of range.
  replay.HasUpgradeList = reader.Int<uint8_t>("HasUpgradeList");
  replay.CommandLog = reader.Text("CommandLog");
  replay.UpgradeIds = reader.Text("UpgradeIds");
  replay.ExtraModifiers = reader.Text("ExtraModifiers");
  // Unsigned 64-bit, so seeds above the signed maximum are kept exactly and a negative one throws.
  replay.Seed = reader.Int<uint64_t>("Seed");
  replay.LevelName = reader.Text("LevelName");
  replay.BuriedItems = reader.Int<uint8_t>("BuriedItems");
  replay.ValueA = reader.Int<int32_t>("ValueA");
  replay.ValueB = reader.Int<int32_t>("ValueB");
  return replay;
}

}  // namespace frontend
