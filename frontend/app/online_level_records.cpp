/*
 * Turns JSON from the online service into level entries and downloaded records, giving up on the
 * whole object at the first bad member. The small readers in the unnamed namespace look a member
 * up through Find, check its type and bounds, and leave failures to Refuse, which throws. Both
 * FromJson functions are built from these readers and fill a local result, so a refusal leaves no
 * half-read record behind. An absent member takes a default, except the entry of a downloaded
 * record, which is required.
 */
#include "frontend/app/online_level_records.h"

#include <limits>
#include <string_view>

#include "frontend/app/online_service_protocol.h"
#include "frontend/app/scene_loader.h"

namespace frontend {
namespace {

using Json = nlohmann::json;
using LevelJson = OnlineServiceProtocol::Json::Level;
using R = OnlineServiceProtocol::Json::Record;

// It never returns, so code after a check can rely on that check having held.
[[noreturn]] void Refuse(std::string_view member, std::string_view why) {
  throw LaunchInputException("the online level member '" + std::string(member) + "' " +
                             std::string(why));
}

// A null member counts as absent. The pointer leads into the caller's object and is valid only
// while that object lives unchanged.
const Json* Find(const Json& object, std::string_view key) {
  const auto found = object.find(key);
  return found == object.end() || found->is_null() ? nullptr : &*found;
}

// Fractions are refused, even 1.0, because the JSON library stores it as a floating-point number.
// The fallback is returned for an absent member without a range check.
int64_t Integer(const Json& object, std::string_view key, int64_t min, int64_t max,
                int64_t fallback) {
  const Json* value = Find(object, key);
  if (value == nullptr) return fallback;
  if (!value->is_number_integer()) Refuse(key, "is not a whole number");
  if (value->is_number_unsigned()) {
    const uint64_t u = value->get<uint64_t>();
    // Compared as unsigned before the cast, so 9223372036854775808 is refused and does not turn
    // negative. The lower bound needs no check here, as the callers pass a min of zero or less.
    if (u > static_cast<uint64_t>(max)) Refuse(key, "is out of range");
    return static_cast<int64_t>(u);
  }
  const int64_t v = value->get<int64_t>();
  if (v < min || v > max) Refuse(key, "is out of range");
  return v;
}

// The bounds make the narrowing cast lossless: 2147483647 passes and 2147483648 is refused. An
// absent member reads as 0.
int32_t Int32(const Json& object, std::string_view key) {
  return static_cast<int32_t>(Integer(object, key, std::numeric_limits<int32_t>::min(),
                                      std::numeric_limits<int32_t>::max(), 0));
}

// A seed may use all 64 bits, which the signed result of Integer could not carry. So
// 18446744073709551615 is accepted, while -1 and 1.5 are refused.
uint64_t Seed(const Json& object, std::string_view key) {
  const Json* value = Find(object, key);
  if (value == nullptr) return 0;
  if (!value->is_number_unsigned()) Refuse(key, "is not an unsigned whole number");
  return value->get<uint64_t>();
}

// Only JSON booleans pass; 0 and 1 are refused.
bool Flag(const Json& object, std::string_view key) {
  const Json* value = Find(object, key);
  if (value == nullptr) return false;
  if (!value->is_boolean()) Refuse(key, "is not true or false");
  return value->get<bool>();
}

std::string LevelRecordText(const Json& object, std::string_view key, std::size_t maxBytes) {
  const Json* value = Find(object, key);
  if (value == nullptr) return {};
  if (!value->is_string()) Refuse(key, "is not a text");
  // The text is borrowed until its size has been checked, so an overlong one is refused without
  // being copied. The cap counts bytes, not characters, and a text of exactly maxBytes passes.
  const auto& text = value->get_ref<const std::string&>();
  if (text.size() > maxBytes) Refuse(key, "is too long");
  return text;
}

const Json& List(const Json& object, std::string_view key, std::size_t maxLength) {
  // The function returns a reference, so the list for an absent member has to outlive the call.
  static const Json kEmpty = Json::array();
  const Json* value = Find(object, key);
  if (value == nullptr) return kEmpty;
  if (!value->is_array()) Refuse(key, "is not a list");
  if (value->size() > maxLength) Refuse(key, "is too long");
  return *value;
}

// Without this check a list or a number would read as an object full of defaults, because find on
// a value that is not an object finds nothing.
void RequireObject(const Json& value, std::string_view what) {
  if (!value.is_object()) Refuse(what, "is not an object");
}

}  // namespace

OnlineLevelMenuEntry OnlineLevelMenuEntry::FromJson(const Json& value) {
  RequireObject(value, "entry");
  OnlineLevelMenuEntry entry;
  entry.Id = Int32(value, LevelJson::kId);
  entry.ReturnToMenu = Flag(value, LevelJson::kReturnToMenu);
  entry.NothingToOpen = Flag(value, LevelJson::kNothingToOpen);
  entry.BasePath = LevelRecordText(value, LevelJson::kBasePath, OnlineLevelLimits::kMaxTextBytes);
  entry.LaunchValue = Int32(value, LevelJson::kLaunchValue);
  entry.Overrides = LevelRecordText(value, LevelJson::kOverrides, OnlineLevelLimits::kMaxTextBytes);
  simulation::OnlineLevelEntry& level = entry.Level;
  level.Seed = Seed(value, LevelJson::kSeed);
  level.BackgroundName =
      LevelRecordText(value, LevelJson::kBackground, OnlineLevelLimits::kMaxTextBytes);
  level.FirstStoreAmount = Int32(value, LevelJson::kFirstStore);
  level.SecondStoreAmount = Int32(value, LevelJson::kSecondStore);
  level.RockClusterCount = Int32(value, LevelJson::kRocks);
  level.LavaWellCount = Int32(value, LevelJson::kLava);
  level.StartMoney = Int32(value, LevelJson::kStartMoney);
  // The configuration text takes its cap from LaunchInputs, which parses it at launch, and not
  // from the general text cap.
  level.ConfigText = LevelRecordText(value, LevelJson::kConfig, LaunchInputs::kMaxConfigTextBytes);
  return entry;
}

std::vector<simulation::PricedOffer> DownloadedLevelRecord::PricedOffers() const {
  std::vector<simulation::PricedOffer> offers;
  for (const Offer& source : Offers) {
    simulation::PricedOffer offer;
    offer.Number = source.Index;
    offer.TemplateId = source.TemplateId;
    offer.Variant = source.Index;
    offer.Draw = simulation::FixedQ16::FromRaw(source.Value);
    // The order of the parameters is kept, so each draw stays with its effect.
    for (const int32_t raw : source.Params) {
      offer.EffectDraws.push_back(simulation::FixedQ16::FromRaw(raw));
    }
    offers.push_back(std::move(offer));
  }
  return offers;
}

DownloadedLevelRecord DownloadedLevelRecord::FromJson(const Json& value) {
  RequireObject(value, "record");
  DownloadedLevelRecord record;
  const Json* entryValue = Find(value, R::kEntry);
  // A default entry would pass for a real level with seed 0, so an absent or null entry is an
  // error.
  if (entryValue == nullptr) Refuse(R::kEntry, "is missing");
  RequireObject(*entryValue, R::kEntry);
  simulation::CampaignLevelEntry& entry = record.Entry;
  entry.Seed = Seed(*entryValue, LevelJson::kSeed);
  entry.FirstStoreAmount = Int32(*entryValue, LevelJson::kFirstStore);
  entry.SecondStoreAmount = Int32(*entryValue, LevelJson::kSecondStore);
  entry.RockClusterCount = Int32(*entryValue, LevelJson::kRocks);
  entry.LavaWellCount = Int32(*entryValue, LevelJson::kLava);
  entry.ArtifactKey = LevelRecordText(*entryValue, R::kArtifact, OnlineLevelLimits::kMaxTextBytes);
  entry.HasBuriedItem = Flag(*entryValue, R::kBuriedItem);
  entry.StartMoney = Int32(*entryValue, LevelJson::kStartMoney);
  entry.BackgroundName =
      LevelRecordText(*entryValue, LevelJson::kBackground, OnlineLevelLimits::kMaxTextBytes);
  // The lower bound of 0 refuses a negative index, which Int32 would let through.
  entry.BackgroundIndex = static_cast<int32_t>(
      Integer(*entryValue, R::kBackgroundIndex, 0, std::numeric_limits<int32_t>::max(), 0));
  record.CommandLog = LevelRecordText(value, OnlineServiceProtocol::Json::kCommands,
                                      LaunchInputs::MaxCommandLogTextLength());
  for (const Json& id : List(value, R::kItems, OnlineLevelLimits::kMaxListLength)) {
    // The type test has to come first: get_ref on another type throws the JSON library's own
    // exception and not LaunchInputException.
    if (!id.is_string() ||
        id.get_ref<const std::string&>().size() > OnlineLevelLimits::kMaxTextBytes) {
      Refuse(R::kItems, "holds an item id that is not a text of at most 4096 bytes");
    }
    record.ItemIds.push_back(id.get<std::string>());
  }
  for (const Json& offerValue : List(value, R::kOffers, OnlineLevelLimits::kMaxListLength)) {
    RequireObject(offerValue, R::kOffers);
    Offer offer;
    offer.TemplateId =
        LevelRecordText(offerValue, R::kOfferTemplate, OnlineLevelLimits::kMaxTextBytes);
    offer.Index = static_cast<int32_t>(
        Integer(offerValue, R::kOfferIndex, 0, std::numeric_limits<int32_t>::max(), 0));
    offer.Value = Int32(offerValue, R::kOfferValue);
    for (const Json& param : List(offerValue, R::kOfferParams, OnlineLevelLimits::kMaxParams)) {
      if (!param.is_number_integer()) Refuse(R::kOfferParams, "holds a value that is not whole");
      const int64_t raw = param.get<int64_t>();
      if (raw < std::numeric_limits<int32_t>::min() || raw > std::numeric_limits<int32_t>::max()) {
        Refuse(R::kOfferParams, "holds a value out of range");
      }
      offer.Params.push_back(static_cast<int32_t>(raw));
    }
    record.Offers.push_back(std::move(offer));
  }
  // Both accept the full signed range, so a loss of -250 passes as a profit.
  record.Round = Int32(value, R::kRound);
  record.Profit = Int32(value, R::kProfit);
  return record;
}

}  // namespace frontend
