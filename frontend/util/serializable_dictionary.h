#pragma once

// A hash dictionary that the engine's serializer can store: it keeps its entries in two lists,
// keys and values, which are the stored form, and rebuilds itself from them after loading.
//
//   struct LanguageTable {
//     SerializableDictionary<std::string, std::string> texts;
//     static constexpr auto JsonFields() {
//       return std::make_tuple(platform::engine::JsonField("texts", &LanguageTable::texts));
//     }
//   };
//   table.texts["hello"] = "Hallo";
//   std::string json = JsonUtility::ToJson(table);   // {"texts":{"keys":[...],"values":[...]}}
//
// Loading lists of unequal length throws SerializableDictionaryException and leaves the
// dictionary empty (the lists stay as they are). A key stored twice keeps its later value.

#include <functional>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/json_utility.h"

namespace frontend {

class SerializableDictionaryException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class TKey, class TValue, class Hash = std::hash<TKey>,
          class KeyEqual = std::equal_to<TKey>>
class SerializableDictionary : public std::unordered_map<TKey, TValue, Hash, KeyEqual> {
 public:
  using Map = std::unordered_map<TKey, TValue, Hash, KeyEqual>;

  SerializableDictionary() = default;

  // Before the engine writes the object: the lists from the dictionary, in its order.
  void OnBeforeSerialize() {
    keys.clear();
    values.clear();
    for (const auto& [key, value] : static_cast<const Map&>(*this)) {
      keys.push_back(key);
      values.push_back(value);
    }
  }

  // After the engine read the object: the dictionary from the lists, in list order.
  void OnAfterDeserialize() {
    this->clear();
    if (keys.size() != values.size()) {
      throw SerializableDictionaryException(
          "the stored keys and values of a serializable dictionary differ in number");
    }
    for (std::size_t i = 0; i < keys.size(); ++i) this->insert_or_assign(keys[i], values[i]);
  }

  static constexpr auto JsonFields() {
    return std::make_tuple(platform::engine::JsonField("keys", &SerializableDictionary::keys),
                           platform::engine::JsonField("values", &SerializableDictionary::values));
  }

  std::vector<TKey> keys;
  std::vector<TValue> values;
};

}  // namespace frontend
