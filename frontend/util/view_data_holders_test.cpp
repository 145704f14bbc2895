// The JSON contract resolver that writes through non-public setters, and the one-value event.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/util/private_setter_contract_resolver.h"
#include "frontend/util/single_value_event.h"

namespace frontend {
namespace {

// A record with a property whose setter is private, a getter-only property, a private field and
// a public one.
class SetterRecord {
 public:
  const std::string& Name() const { return name_; }
  // A constant with nothing behind it: the 99 that the JSON gives for "Id" has nowhere to go and
  // must be passed over without an error.
  int Id() const { return 7; }
  int Hidden() const { return hidden_; }
  int open = 0;

  // The setters are lambdas written inside a member function, which is what lets them reach the
  // private name_ and hidden_.
  static std::vector<JsonMember<SetterRecord>> JsonMembers() {
    using M = JsonMember<SetterRecord>;
    return {
        M::Property(
            "Name",
            [](SetterRecord& r, const nlohmann::json& j) { r.name_ = j.get<std::string>(); },
            /*publicSetter=*/false),
        M::GetterOnly("Id"),
        M::Field(
            "hidden", [](SetterRecord& r, const nlohmann::json& j) { r.hidden_ = j.get<int>(); },
            /*isPublic=*/false),
        M::Field(
            "open", [](SetterRecord& r, const nlohmann::json& j) { r.open = j.get<int>(); },
            /*isPublic=*/true)};
  }

 private:
  std::string name_ = "none";
  int hidden_ = 1;
};

TEST(PrivateSetterContractResolver, WritesPrivateSettersButNoFieldOrGetterOnlyProperty) {
  // Each value differs from what a new record holds ("none", 7, 1 and 0), so any write shows up in
  // the checks below.
  const nlohmann::json json = {{"Name", "harbour"}, {"Id", 99}, {"hidden", 5}, {"open", 3}};
  struct Case {
    const char* resolverName;
    bool privateSetters;
    std::string name;
  };
  for (const Case& c : {Case{"default", false, "none"}, Case{"private setters", true, "harbour"}}) {
    SCOPED_TRACE(c.resolverName);
    SetterRecord record;
    const DefaultContractResolver<SetterRecord> plain;
    const PrivateSetterContractResolver<SetterRecord> privateSetters;
    // Both operands are const lvalues and the derived one converts to its base, so the reference
    // binds to the chosen resolver itself. No copy is made that would slice off the derived part.
    const DefaultContractResolver<SetterRecord>& resolver =
        c.privateSetters ? privateSetters : plain;
    const JsonObjectContract<SetterRecord> contract =
        resolver.CreateObjectContract(SetterRecord::JsonMembers());
    EXPECT_EQ(contract.itemRequired, JsonRequired::Default);
    PopulateFromJson(json, record, contract);
    EXPECT_EQ(record.Name(), c.name);
    EXPECT_EQ(record.Id(), 7);
    EXPECT_EQ(record.Hidden(), 1) << "a non-public field is never made writable";
    EXPECT_EQ(record.open, 3);
  }
}

TEST(PrivateSetterContractResolver, MissingAndNullPropertiesKeepTheirValuesUnlessRequired) {
  const PrivateSetterContractResolver<SetterRecord> resolver;
  JsonObjectContract<SetterRecord> contract =
      resolver.CreateObjectContract(SetterRecord::JsonMembers());
  SetterRecord record;
  // The first JSON lacks "Name" and the second gives it as null; neither may touch the name. The
  // second also lacks "open", so the 2 written by the first stays.
  PopulateFromJson(nlohmann::json{{"open", 2}}, record, contract);
  PopulateFromJson(nlohmann::json{{"Name", nullptr}}, record, contract);
  EXPECT_EQ(record.Name(), "none");
  EXPECT_EQ(record.open, 2);
  // The root has to be an object; an array is refused even while no property is required.
  EXPECT_THROW(PopulateFromJson(nlohmann::json::array(), record, contract), std::invalid_argument);
  // The front property is "Name", the first one that JsonMembers lists. Once it is required, the
  // JSON with only "open", whose like was accepted above, is refused.
  contract.properties.front().required = JsonRequired::Always;
  EXPECT_THROW(PopulateFromJson(nlohmann::json{{"open", 1}}, record, contract),
               std::invalid_argument);
  // A value of the wrong type for its setter is the JSON library's error.
  EXPECT_THROW(PopulateFromJson(nlohmann::json{{"Name", 4}}, record, contract),
               nlohmann::json::exception);
}

TEST(SingleValueEvent, HandsItsValueToEachListenerAndACopyHasNone) {
  SingleValueEvent changed;
  std::vector<float> heard;
  changed.AddListener([&heard](float v) { heard.push_back(v); });
  changed.AddListener([&heard](float v) { heard.push_back(v * 2.0f); });
  changed.Invoke(0.25f);
  // Listeners run in the order they were added: 0.25 as it is, then doubled to 0.5. Both are exact
  // in binary, so comparing with == holds.
  EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.5f}));
  // Had the copy taken the listeners along, its Invoke would have raised the count from 2 to 4.
  SingleValueEvent copy = changed;
  copy.Invoke(1.0f);
  EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
}  // namespace frontend
