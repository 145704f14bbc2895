#pragma once

// JSON contracts of records whose properties are written through setters, and the resolver that
// lets the reader use a setter of any visibility. A record declares its members once (each a
// field or a property, how it is written and whether that write is public); a resolver turns
// them into the contract the reader follows: which properties it may write and whether any is
// required. The default resolver writes only what is publicly writable;
// PrivateSetterContractResolver also writes a property through its non-public setter, and asks
// for no property (a missing one keeps its value). A field that is not publicly writable and a
// property without a setter stay read-only under both.
//
//   class Profile {
//    public:
//     const std::string& Name() const { return name_; }
//     static std::vector<JsonMember<Profile>> JsonMembers() {
//       return {JsonMember<Profile>::Property("Name", [](Profile& p, const nlohmann::json& j) {
//         p.name_ = j.get<std::string>(); }, /*publicSetter=*/false)};
//     }
//    private:
//     std::string name_;
//   };
//   PrivateSetterContractResolver<Profile> resolver;
//   PopulateFromJson(json, profile, resolver.CreateObjectContract(Profile::JsonMembers()));
//
// Reading: JSON whose top is not an object throws std::invalid_argument; a value of the wrong
// type for its member throws nlohmann::json::exception naming it (the record keeps the members
// written before it).

#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace frontend {

// Whether a property must be present in the JSON (the reader's default: it need not).
enum class JsonRequired { Default, AllowNull, Always };

template <class T>
struct JsonMember {
  enum class Kind { Field, Property };
  using Writer = std::function<void(T&, const nlohmann::json&)>;

  std::string name;
  Kind kind = Kind::Field;
  // A field's assignment or a property's set accessor; empty for a property without one.
  Writer write;
  // The write is public (a public field, a public setter).
  bool publicWrite = false;

  static JsonMember Field(std::string name, Writer write, bool isPublic) {
    return {std::move(name), Kind::Field, std::move(write), isPublic};
  }
  static JsonMember Property(std::string name, Writer setter, bool publicSetter) {
    return {std::move(name), Kind::Property, std::move(setter), publicSetter && setter};
  }
  static JsonMember GetterOnly(std::string name) {
    return {std::move(name), Kind::Property, nullptr, false};
  }
};

template <class T>
struct JsonProperty {
  std::string name;
  bool writable = false;
  JsonRequired required = JsonRequired::Default;
  typename JsonMember<T>::Writer write;
};

template <class T>
struct JsonObjectContract {
  JsonRequired itemRequired = JsonRequired::Default;
  std::vector<JsonProperty<T>> properties;
};

template <class T>
class DefaultContractResolver {
 public:
  virtual ~DefaultContractResolver() = default;

  virtual JsonObjectContract<T> CreateObjectContract(
      const std::vector<JsonMember<T>>& members) const {
    JsonObjectContract<T> contract;
    for (const JsonMember<T>& member : members)
      contract.properties.push_back(CreateProperty(member));
    return contract;
  }

  virtual JsonProperty<T> CreateProperty(const JsonMember<T>& member) const {
    JsonProperty<T> property;
    property.name = member.name;
    property.writable = member.publicWrite && static_cast<bool>(member.write);
    property.write = member.write;
    return property;
  }
};

template <class T>
class PrivateSetterContractResolver final : public DefaultContractResolver<T> {
 public:
  JsonObjectContract<T> CreateObjectContract(
      const std::vector<JsonMember<T>>& members) const override {
    JsonObjectContract<T> contract = DefaultContractResolver<T>::CreateObjectContract(members);
    contract.itemRequired = JsonRequired::Default;
    return contract;
  }

  JsonProperty<T> CreateProperty(const JsonMember<T>& member) const override {
    JsonProperty<T> property = DefaultContractResolver<T>::CreateProperty(member);
    if (!property.writable) {
      property.writable =
          member.kind == JsonMember<T>::Kind::Property && static_cast<bool>(member.write);
    }
    return property;
  }
};

// Writes every writable property the JSON holds into the record; the others, and those given as
// null, keep their values. A required property that is missing (or null, when it must not be)
// throws std::invalid_argument naming it.
template <class T>
void PopulateFromJson(const nlohmann::json& json, T& target,
                      const JsonObjectContract<T>& contract) {
  if (!json.is_object()) throw std::invalid_argument("PopulateFromJson: not a JSON object");
  for (const JsonProperty<T>& property : contract.properties) {
    const JsonRequired required =
        property.required != JsonRequired::Default ? property.required : contract.itemRequired;
    const auto it = json.find(property.name);
    if (it == json.end()) {
      if (required != JsonRequired::Default) {
        throw std::invalid_argument("PopulateFromJson: missing required " + property.name);
      }
      continue;
    }
    // A null keeps the member's value.
    if (it->is_null()) {
      if (required == JsonRequired::Always) {
        throw std::invalid_argument("PopulateFromJson: null for required " + property.name);
      }
      continue;
    }
    if (property.writable && property.write) property.write(target, *it);
  }
}

}  // namespace frontend
