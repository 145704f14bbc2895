/*
 * Turns the JSON text of a campaign into a checked CampaignDefinition. Small typed readers convert
 * single values, record readers build the structs from them, and ReadCampaignDefinitionJson fills
 * the definition member by member. The Check functions run last, because they compare records with
 * each other and need the whole definition. A path such as "Stages[1].Points" is handed down
 * through the readers, so that a refusal can name the member at fault. Refuse throws, so reading
 * stops at the first problem and the caller gets no partly filled definition.
 */
#include "simulation/campaign/campaign_definition_json.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "simulation/model/json_values.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_json.h"

namespace simulation {

namespace {

using Json = nlohmann::ordered_json;

// Does the generic number and array conversions for the readers below. It is built with
// CampaignDefinitionException as its error type, the same type that Refuse throws directly for the
// root.
const JsonValueReader<CampaignDefinitionException> kValues("CampaignDefinition");

// Paths are relative to the definition ("Stages[1].Points"); the root is "".
std::string Member(std::string_view where, std::string_view key) {
  // At the root the key stands alone, without a leading dot: "" and "Stages" give "Stages", while
  // "Stages[1]" and "Points" give "Stages[1].Points".
  if (where.empty()) return std::string(key);
  return std::string(where) + "." + std::string(key);
}

// Marked noreturn because the callers rely on it: Require dereferences its pointer right after the
// check, and the readers convert values straight after their range tests. A version that could
// return would let them run on with bad input.
[[noreturn]] void Refuse(std::string_view where, std::string_view reason) {
  // The root has no path to print, so the message is built here with the definition's name in
  // front. This serves a document that is not an object and errors passed on from the level
  // readers.
  if (where.empty())
    throw CampaignDefinitionException("CampaignDefinition: " + std::string(reason));
  kValues.Refuse(where, reason);
}

// A member whose value is null counts as absent, so the callers need only one test. The pointer
// refers into the parsed document and is valid only while that document lives unchanged.
const Json* Find(const Json& object, std::string_view key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

// Because it goes through Find, a required member that is present but null is refused as well. The
// value's type is not looked at here; the reader that receives the value does that.
const Json& Require(const Json& object, std::string_view where, std::string_view key) {
  const Json* value = Find(object, key);
  if (value == nullptr) Refuse(Member(where, key), "is required");
  return *value;
}

// Called first in each record reader. Without it, a number or an array in place of a record would
// look like a record without members, and the user would be told of a missing key instead of the
// wrong type.
void RequireObject(const Json& value, std::string_view where) {
  if (!value.is_object()) Refuse(where, "must be an object, not " + std::string(value.type_name()));
}

// The readers from here on share the shape (value, path), which lets Optional, OptionalArray and
// ReadArray take them as arguments. A new reader needs the same two parameters to be usable there.
int32_t ReadInt(const Json& value, std::string_view where) {
  return kValues.Int32(value, where, true);
}

FixedQ16 ReadQ16(const Json& value, std::string_view where) { return kValues.Fixed(value, where); }

// The range is tested on the double before the conversion, since FromDouble gets no chance to
// report a value that does not fit. Both ends are excluded: 2147483647.5 passes, while 2147483648
// and -2147483648 are refused. Writing the test as a negated "inside" also refuses a NaN, for
// which each comparison is false.
FixedQ32 ReadQ32(const Json& value, std::string_view where) {
  if (!value.is_number()) Refuse(where, "must be a number, not " + std::string(value.type_name()));
  const double x = value.get<double>();
  // The whole part must fit the 32-bit range of FixedQ32.
  if (!(x > -2147483648.0 && x < 2147483648.0)) {
    Refuse(where, value.dump() + " is outside the FixedQ32 range");
  }
  return FixedQ32::FromDouble(x);
}

// JSON numbers are read as double and then narrowed. A value such as 1e39 lies above the largest
// float, about 3.4e38, and converting it would be undefined, so it is refused first. Digits beyond
// float precision are rounded without an error.
float ReadFloat(const Json& value, std::string_view where) {
  if (!value.is_number()) Refuse(where, "must be a number, not " + std::string(value.type_name()));
  const double x = value.get<double>();
  if (!(std::fabs(x) <= static_cast<double>(std::numeric_limits<float>::max()))) {
    Refuse(where, value.dump() + " is outside the float range");
  }
  return static_cast<float>(x);
}

std::string ReadString(const Json& value, std::string_view where) {
  if (!value.is_string()) Refuse(where, "must be a string, not " + std::string(value.type_name()));
  return value.get<std::string>();
}

// Exactly two elements are accepted, so a stray third coordinate is an error and is not dropped.
// Each coordinate gets its own path, which lets a bad y be reported as "Position[1]".
FixedVector2 ReadPosition(const Json& value, std::string_view where) {
  if (!value.is_array() || value.size() != 2) Refuse(where, "must be an array [x, y]");
  return FixedVector2(ReadQ16(value[0], std::string(where) + "[0]"),
                      ReadQ16(value[1], std::string(where) + "[1]"));
}

template <typename T, typename ReadElement>
std::vector<T> ReadArray(const Json& value, std::string_view where, ReadElement read) {
  return kValues.Array<T>(value, where, read);
}

// The member's value read by `read`, or `fallback` when the key is absent or null.
template <typename T, typename ReadValue>
T Optional(const Json& object, std::string_view where, std::string_view key, T fallback,
           ReadValue read) {
  // The fallback is returned as it is, without passing through the reader or its range checks. A
  // value that is present but has the wrong type is still refused; it does not fall back.
  const Json* value = Find(object, key);
  if (value == nullptr) return fallback;
  return read(*value, Member(where, key));
}

// Keeps "not given" apart from "given but empty": an absent key yields nullopt, whereas [] yields
// an engaged optional with an empty vector. CheckDrawsAndDeals depends on this difference when it
// refuses an empty Artifacts array.
template <typename T, typename ReadElement>
std::optional<std::vector<T>> OptionalArray(const Json& object, std::string_view where,
                                            std::string_view key, ReadElement read) {
  const Json* value = Find(object, key);
  if (value == nullptr) return std::nullopt;
  return ReadArray<T>(*value, Member(where, key), read);
}

// For members where an absent list and an empty one mean the same. Use OptionalArray where the
// code must be able to tell them apart.
template <typename T, typename ReadElement>
std::vector<T> ArrayOrEmpty(const Json& object, std::string_view where, std::string_view key,
                            ReadElement read) {
  return OptionalArray<T>(object, where, key, read).value_or(std::vector<T>{});
}

// This and the next four functions bind a reader to a fallback. The fixed-point versions always
// fall back to zero and the string version to an empty string; the int and float versions take the
// fallback from the caller, because some members need another default, such as -1 for
// DebtPeriodLimit.
int32_t IntOr(const Json& o, std::string_view where, std::string_view key, int32_t fallback) {
  return Optional(o, where, key, fallback, ReadInt);
}
FixedQ16 Q16Or(const Json& o, std::string_view where, std::string_view key) {
  return Optional(o, where, key, FixedQ16::Zero, ReadQ16);
}
FixedQ32 Q32Or(const Json& o, std::string_view where, std::string_view key) {
  return Optional(o, where, key, FixedQ32::Zero, ReadQ32);
}
float FloatOr(const Json& o, std::string_view where, std::string_view key, float fallback) {
  return Optional(o, where, key, fallback, ReadFloat);
}
// An absent string and an empty one look the same to the caller, so a member that must be given is
// read with Require and ReadString instead.
std::string StringOr(const Json& o, std::string_view where, std::string_view key) {
  return Optional(o, where, key, std::string(), ReadString);
}

// --- records ---

// A modifier whose type name the campaign does not know is refused while reading, not when a
// round first applies it.
void RequireKnownModifier(const ModifierDefinition& modifier, std::string_view where) {
  // Creating the modifier is the test itself: the object is thrown away at once and only the
  // exception matters. This keeps the list of valid type names in CreateModifier alone, so a new
  // modifier type needs no change here.
  try {
    (void)modifier.CreateModifier();
  } catch (const std::invalid_argument&) {
    Refuse(Member(where, "TypeName"), "\"" + modifier.TypeName + "\" names no modifier");
  }
}

// The type name has to be read before the value, because it decides how the number is understood.
// The known-type check comes last, when all four fields are filled.
ModifierDefinition ReadModifier(const Json& value, std::string_view where) {
  RequireObject(value, where);
  ModifierDefinition modifier;
  modifier.TypeName = ReadString(Require(value, where, "TypeName"), Member(where, "TypeName"));
  modifier.PropertyName =
      ReadString(Require(value, where, "PropertyName"), Member(where, "PropertyName"));
  const Json& raw = Require(value, where, "Value");
  // The integer field Value holds two encodings. For a PropertyArrayElementModifier it is the
  // plain integer from the text; for the other types it is the raw form of a FixedQ16, so
  // fractions are allowed in the text. Code that reads Value must look at the type name in the
  // same way.
  modifier.Value = modifier.TypeName == PropertyArrayElementModifier::TypeName
                       ? ReadInt(raw, Member(where, "Value"))
                       : ReadQ16(raw, Member(where, "Value")).raw;
  modifier.Index = IntOr(value, where, "Index", 0);
  RequireKnownModifier(modifier, where);
  return modifier;
}

// Only the position is required. The values and the marks start at zero when left out, and
// generation works onward from whatever is stored here.
ControlPoint ReadControlPoint(const Json& value, std::string_view where) {
  RequireObject(value, where);
  ControlPoint point;
  point.Position = ReadPosition(Require(value, where, "Position"), Member(where, "Position"));
  point.ValueA = Q32Or(value, where, "ValueA");
  point.ValueB = Q32Or(value, where, "ValueB");
  point.ValueC = Q16Or(value, where, "ValueC");
  point.ValueD = Q16Or(value, where, "ValueD");
  point.Marks = Q16Or(value, where, "Marks");
  return point;
}

std::vector<FixedQ16> ReadQ16Array(const Json& value, std::string_view where) {
  return ReadArray<FixedQ16>(value, where, ReadQ16);
}

// Only the key is required at this point. Whether a stage may do without points or triangles
// depends on the generator kind, which is read later, so CheckMap decides that.
Stage ReadStage(const Json& value, std::string_view where) {
  RequireObject(value, where);
  Stage stage;
  stage.Key = ReadString(Require(value, where, "Key"), Member(where, "Key"));
  stage.Points = ArrayOrEmpty<ControlPoint>(value, where, "Points", ReadControlPoint);
  stage.Triangles = ArrayOrEmpty<int32_t>(value, where, "Triangles", ReadInt);
  stage.LevelPositions = ArrayOrEmpty<FixedVector2>(value, where, "LevelPositions", ReadPosition);
  stage.ValueALow = Q32Or(value, where, "ValueALow");
  stage.ValueAMean = Q32Or(value, where, "ValueAMean");
  stage.ValueBLow = Q32Or(value, where, "ValueBLow");
  stage.ValueBMean = Q32Or(value, where, "ValueBMean");
  stage.ValueCLow = Q16Or(value, where, "ValueCLow");
  stage.ValueCMean = Q16Or(value, where, "ValueCMean");
  stage.ValueDLow = Q16Or(value, where, "ValueDLow");
  stage.ValueDMean = Q16Or(value, where, "ValueDMean");
  stage.MarkFraction = Q16Or(value, where, "MarkFraction");
  // Stays optional, unlike the lists above. CheckMap compares its length with the level positions
  // only when it was given.
  stage.BonusMultipliers = OptionalArray<FixedQ16>(value, where, "BonusMultipliers", ReadQ16);
  stage.PullTarget = Q32Or(value, where, "PullTarget");
  stage.PullStrength = Q32Or(value, where, "PullStrength");
  stage.ValueAMin = Q32Or(value, where, "ValueAMin");
  stage.ValueAMax = Q32Or(value, where, "ValueAMax");
  stage.ValueATotal = Q32Or(value, where, "ValueATotal");
  stage.NoticeValue = Q16Or(value, where, "NoticeValue");
  return stage;
}

IntroSettings ReadIntro(const Json& value, std::string_view where) {
  RequireObject(value, where);
  IntroSettings intro;
  intro.Points = ArrayOrEmpty<ControlPoint>(value, where, "Points", ReadControlPoint);
  intro.LevelPositions = OptionalArray<FixedVector2>(value, where, "LevelPositions", ReadPosition);
  intro.ValueALow = Q32Or(value, where, "ValueALow");
  intro.ValueAMean = Q32Or(value, where, "ValueAMean");
  // Read by hand and not with Q16Or, because a fallback of zero would look like a ValueC
  // deliberately fixed at 0. When absent, the optional stays empty.
  if (const Json* c = Find(value, "FixedValueC")) {
    intro.FixedValueC = ReadQ16(*c, Member(where, "FixedValueC"));
  }
  intro.Key = StringOr(value, where, "Key");
  return intro;
}

GeneratorSettings ReadGeneratorSettings(const Json& value, std::string_view where) {
  RequireObject(value, where);
  GeneratorSettings settings;
  settings.Kind = ReadString(Require(value, where, "Kind"), Member(where, "Kind"));
  // The kind is settled here, so CheckMap can test for the shared-points kind alone and treat
  // anything else as stage-points. A third kind would have to be added both here and in that
  // branch.
  if (settings.Kind != GeneratorSettings::StagePointsKind &&
      settings.Kind != GeneratorSettings::SharedPointsKind) {
    Refuse(Member(where, "Kind"), "\"" + settings.Kind + "\" names no generator (\"" +
                                      std::string(GeneratorSettings::StagePointsKind) + "\" or \"" +
                                      std::string(GeneratorSettings::SharedPointsKind) + "\")");
  }
  settings.SmoothingRadius = FloatOr(value, where, "SmoothingRadius", 0.0f);
  // The falloff is a divisor in the smoothing weight, so its default is 1, which leaves the
  // distance unscaled, and not 0 like the default radius beside it.
  settings.SmoothingFalloff = FloatOr(value, where, "SmoothingFalloff", 1.0f);
  settings.SmoothingPasses = IntOr(value, where, "SmoothingPasses", 0);
  if (const Json* intro = Find(value, "Intro"))
    settings.Intro = ReadIntro(*intro, Member(where, "Intro"));
  return settings;
}

ParticipantTemplate ReadParticipantTemplate(const Json& value, std::string_view where) {
  RequireObject(value, where);
  ParticipantTemplate participant;
  participant.Name = ReadString(Require(value, where, "Name"), Member(where, "Name"));
  participant.Modifiers =
      OptionalArray<ModifierDefinition>(value, where, "Modifiers", ReadModifier);
  return participant;
}

ScheduledRecord ReadScheduledRecord(const Json& value, std::string_view where) {
  RequireObject(value, where);
  ScheduledRecord record;
  record.Id = ReadString(Require(value, where, "Id"), Member(where, "Id"));
  record.Round = ReadInt(Require(value, where, "Round"), Member(where, "Round"));
  return record;
}

ShopItem ReadShopItem(const Json& value, std::string_view where) {
  RequireObject(value, where);
  ShopItem item;
  item.Id = ReadString(Require(value, where, "Id"), Member(where, "Id"));
  item.Price = IntOr(value, where, "Price", 0);
  item.Requires = OptionalArray<std::string>(value, where, "Requires", ReadString);
  item.Modifiers = ArrayOrEmpty<ModifierDefinition>(value, where, "Modifiers", ReadModifier);
  item.ModelModifiers =
      OptionalArray<ModifierDefinition>(value, where, "ModelModifiers", ReadModifier);
  item.PlanScore = IntOr(value, where, "PlanScore", 0);
  item.MinRound = IntOr(value, where, "MinRound", 0);
  if (value.contains("Kind")) item.Kind = StringOr(value, where, "Kind");
  return item;
}

// Reads the ranges only; no modifier value exists yet, as it is drawn from Minimums and Maximums
// once a variant is chosen. The array lengths are checked by ReadOfferTemplate, which knows the
// number of variants.
OfferEffect ReadOfferEffect(const Json& value, std::string_view where) {
  RequireObject(value, where);
  OfferEffect effect;
  effect.TypeName = ReadString(Require(value, where, "TypeName"), Member(where, "TypeName"));
  effect.PropertyName =
      ReadString(Require(value, where, "PropertyName"), Member(where, "PropertyName"));
  effect.Minimums = ReadQ16Array(Require(value, where, "Minimums"), Member(where, "Minimums"));
  effect.Maximums = ReadQ16Array(Require(value, where, "Maximums"), Member(where, "Maximums"));
  effect.Index = IntOr(value, where, "Index", 0);
  // A value of 0 stands in for the later draw, since this call is meant to test the type name.
  RequireKnownModifier(ModifierDefinition{effect.TypeName, effect.PropertyName, 0, effect.Index},
                       where);
  return effect;
}

OfferTemplate ReadOfferTemplate(const Json& value, std::string_view where) {
  RequireObject(value, where);
  OfferTemplate offer;
  offer.Id = ReadString(Require(value, where, "Id"), Member(where, "Id"));
  offer.Probability = Q16Or(value, where, "Probability");
  offer.PriceMultipliers = OptionalArray<FixedQ16>(value, where, "PriceMultipliers", ReadQ16);
  offer.MinPrices = ReadQ16Array(Require(value, where, "MinPrices"), Member(where, "MinPrices"));
  offer.MaxPrices = ReadQ16Array(Require(value, where, "MaxPrices"), Member(where, "MaxPrices"));
  offer.Effects = ReadArray<OfferEffect>(Require(value, where, "Effects"), Member(where, "Effects"),
                                         ReadOfferEffect);
  // Every variant (an index below MinPrices' length) must index every price and value array.
  const std::size_t variants = offer.MinPrices.size();
  // The number of variants is taken from MinPrices, so an empty array would leave the template
  // with no variant to choose.
  if (variants == 0) Refuse(Member(where, "MinPrices"), "must hold at least one variant");
  // Longer arrays are accepted and only shorter ones refused. With three MinPrices, four MaxPrices
  // pass and the fourth is never matched by a variant, but two would leave variant 2 without an
  // upper price.
  if (offer.MaxPrices.size() < variants) {
    Refuse(Member(where, "MaxPrices"),
           "holds fewer entries than MinPrices' " + std::to_string(variants) + " variants");
  }
  for (std::size_t i = 0; i < offer.Effects.size(); ++i) {
    // Rebuilds the element's path, for example "Effects[0]", because the effects have already been
    // read and their own paths are gone.
    const std::string effect = Member(where, "Effects") + "[" + std::to_string(i) + "]";
    if (offer.Effects[i].Minimums.size() < variants) {
      Refuse(Member(effect, "Minimums"),
             "holds fewer entries than MinPrices' " + std::to_string(variants) + " variants");
    }
    if (offer.Effects[i].Maximums.size() < variants) {
      Refuse(Member(effect, "Maximums"),
             "holds fewer entries than MinPrices' " + std::to_string(variants) + " variants");
    }
  }
  return offer;
}

ArtifactDefinition ReadArtifact(const Json& value, std::string_view where) {
  RequireObject(value, where);
  ArtifactDefinition artifact;
  artifact.Key = ReadString(Require(value, where, "Key"), Member(where, "Key"));
  artifact.StageKey = StringOr(value, where, "StageKey");
  artifact.HeldPriceMin = FloatOr(value, where, "HeldPriceMin", 0.0f);
  artifact.HeldPriceMax = FloatOr(value, where, "HeldPriceMax", 0.0f);
  artifact.UnheldPriceMin = FloatOr(value, where, "UnheldPriceMin", 0.0f);
  artifact.UnheldPriceMax = FloatOr(value, where, "UnheldPriceMax", 0.0f);
  artifact.PriceStep = FloatOr(value, where, "PriceStep", 0.0f);
  return artifact;
}

// The kind is stored unchecked here. CheckRoundValues tests it together with the numbers, since
// the valid range of ZeroRounds depends on the round count, which is not known until the stages,
// templates and intro are read.
RoundValueSettings ReadRoundValueSettings(const Json& value, std::string_view where) {
  RequireObject(value, where);
  RoundValueSettings settings;
  settings.Kind = ReadString(Require(value, where, "Kind"), Member(where, "Kind"));
  settings.ZeroRounds = IntOr(value, where, "ZeroRounds", 0);
  settings.Counts = ArrayOrEmpty<int32_t>(value, where, "Counts", ReadInt);
  settings.Values = ArrayOrEmpty<int32_t>(value, where, "Values", ReadInt);
  return settings;
}

RoundMultiplier ReadRoundMultiplier(const Json& value, std::string_view where) {
  RequireObject(value, where);
  RoundMultiplier entry;
  entry.StartRound = ReadInt(Require(value, where, "StartRound"), Member(where, "StartRound"));
  entry.Multiplier = ReadQ32(Require(value, where, "Multiplier"), Member(where, "Multiplier"));
  return entry;
}

IncomeModel ReadIncomeModel(const Json& value, std::string_view where) {
  RequireObject(value, where);
  IncomeModel model;
  if (auto entries =
          OptionalArray<RoundMultiplier>(value, where, "RoundMultipliers", ReadRoundMultiplier)) {
    // Start rounds must rise strictly, so at most one entry can begin at a given round. Starts of
    // 1, 5, 5 are refused at index 2. Empty and one-element lists skip the loop and pass.
    for (std::size_t i = 1; i < entries->size(); ++i) {
      if ((*entries)[i].StartRound <= (*entries)[i - 1].StartRound) {
        Refuse(Member(where, "RoundMultipliers") + "[" + std::to_string(i) + "].StartRound",
               "must be above the StartRound before it");
      }
    }
    // The table is stored as shared const data, so copying the pointer does not copy the entries.
    // When the key is absent, the model keeps the value it was constructed with.
    model.RoundMultipliers =
        std::make_shared<const std::vector<RoundMultiplier>>(std::move(*entries));
  }
// INCOME_MODEL_MEMBERS applies this macro to its list of names, and #name turns each member's name
// into its JSON key. Renaming a member therefore changes the file format too. Members missing from
// the text become zero.
#define INCOME_MODEL_READ(name) model.name = Q16Or(value, where, #name);
  INCOME_MODEL_MEMBERS(INCOME_MODEL_READ)
#undef INCOME_MODEL_READ
  return model;
}

// --- the checks that span records ---

void CheckTriangles(const Stage& stage, std::size_t pointCount, const std::string& where) {
  // The point count is a parameter because the indices refer to different lists: the stage's own
  // points for one generator kind, the intro's shared points for the other. An empty triangle list
  // passes here; CheckMap refuses it where triangles are needed.
  const std::string triangles = Member(where, "Triangles");
  if (stage.Triangles.size() % 3 != 0) {
    Refuse(triangles,
           "holds " + std::to_string(stage.Triangles.size()) + " indices, not three per triangle");
  }
  for (std::size_t i = 0; i < stage.Triangles.size(); ++i) {
    const int32_t index = stage.Triangles[i];
    if (index < 0 || static_cast<std::size_t>(index) >= pointCount) {
      Refuse(triangles + "[" + std::to_string(i) + "]", std::to_string(index) +
                                                            " is not the index of one of the " +
                                                            std::to_string(pointCount) + " points");
    }
  }
}

// Requires GeneratorSettings to be filled, as it is dereferenced without a test. The order inside
// matters as well: templates and stages are known to be present before the slots are counted and
// RoundCount is asked.
void CheckMap(const CampaignDefinition& d) {
  const std::string where;
  if (d.ParticipantTemplates.empty()) {
    Refuse(Member(where, "ParticipantTemplates"), "must hold at least the player's template");
  }
  if (d.Stages.empty()) Refuse(Member(where, "Stages"), "must hold at least one stage");
  const GeneratorSettings& settings = *d.GeneratorSettings;
  const bool shared = settings.Kind == GeneratorSettings::SharedPointsKind;
  const std::string intro = Member(Member(where, "GeneratorSettings"), "Intro");
  // The shared-points branch of the stage loop reads Intro->Points without asking whether there is
  // an intro, so these tests must stay ahead of it.
  if (shared) {
    if (!settings.Intro) Refuse(intro, "a shared-points campaign needs its intro settings");
    if (settings.Intro->Points.empty()) {
      Refuse(Member(intro, "Points"), "a shared-points campaign needs at least one shared point");
    }
    if (!settings.Intro->LevelPositions || settings.Intro->LevelPositions->empty()) {
      Refuse(Member(intro, "LevelPositions"),
             "a shared-points campaign needs at least one intro level position");
    }
  }
  int64_t slots = d.IntroLevelCount();
  int64_t stageSlots = 0;
  for (std::size_t s = 0; s < d.Stages.size(); ++s) {
    const Stage& stage = d.Stages[s];
    const std::string at = Member(where, "Stages") + "[" + std::to_string(s) + "]";
    if (shared) {
      CheckTriangles(stage, settings.Intro->Points.size(), at);
      // Under this kind a stage without level positions may also leave out its triangles, so a
      // stage with no levels is accepted as long as another stage has some.
      if (stage.Triangles.empty() && !stage.LevelPositions.empty()) {
        Refuse(Member(at, "Triangles"),
               "a shared-points stage with level positions needs at least one triangle");
      }
    } else {
      // Here each stage needs a point of its own, even a stage without level positions. Triangles
      // remain optional.
      if (stage.Points.empty()) {
        Refuse(Member(at, "Points"), "a stage-points campaign needs at least one point");
      }
      CheckTriangles(stage, stage.Points.size(), at);
    }
    // Each multiplier goes to one random level of the stage, so there can be no more multipliers
    // than levels. Fewer are fine.
    if (stage.BonusMultipliers && stage.BonusMultipliers->size() > stage.LevelPositions.size()) {
      Refuse(Member(at, "BonusMultipliers"),
             "holds " + std::to_string(stage.BonusMultipliers->size()) + " multipliers for " +
                 std::to_string(stage.LevelPositions.size()) + " levels");
    }
    stageSlots += static_cast<int64_t>(stage.LevelPositions.size());
  }
  // Intro and stage slots are added up in 64 bits and held against the limit before RoundCount is
  // called, whose result is only 32 bits wide.
  slots += stageSlots;
  if (slots > CampaignDefinitionLimits::MaxLevelSlots) {
    Refuse(Member(where, "Stages"), "hold " + std::to_string(slots) +
                                        " level slots, more than the limit of " +
                                        std::to_string(CampaignDefinitionLimits::MaxLevelSlots));
  }
  // Intro slots alone are not enough for this kind. Four intro positions and four participants
  // would give one full round, yet the campaign is refused if no stage has a level.
  if (shared && stageSlots == 0) {
    Refuse(Member(where, "Stages"), "a shared-points campaign needs at least one stage level");
  }
  // The round count is slots divided by participants, rounded down. Seven slots for four
  // participants give one round and pass; three slots give 0 and are refused. From here on, the
  // count is known to be at least 1.
  if (d.RoundCount() < 1) {
    Refuse(Member(where, "Stages"),
           "hold " + std::to_string(slots) + " level slots, fewer than one round for " +
               std::to_string(d.ParticipantTemplates.size()) + " participants");
  }
}

void CheckRoundValues(const CampaignDefinition& d) {
  const std::string where = "RoundValueSettings";
  const RoundValueSettings& settings = *d.RoundValueSettings;
  if (settings.Kind == RoundValueSettings::RandomKind) {
    // At least one round has to remain for the parcels that are worth something. With 10 rounds, 0
    // to 9 zero rounds are accepted and 10 is refused.
    if (settings.ZeroRounds < 0 || settings.ZeroRounds >= d.RoundCount()) {
      Refuse(Member(where, "ZeroRounds"), std::to_string(settings.ZeroRounds) + " must lie in 0.." +
                                              std::to_string(d.RoundCount() - 1) + " for " +
                                              std::to_string(d.RoundCount()) + " rounds");
    }
  } else if (settings.Kind == RoundValueSettings::FixedKind) {
    // Each count needs its value. Surplus values are accepted, because only as many as there are
    // counts get used.
    if (settings.Values.size() < settings.Counts.size()) {
      Refuse(Member(where, "Values"), "holds " + std::to_string(settings.Values.size()) +
                                          " values, fewer than the " +
                                          std::to_string(settings.Counts.size()) + " counts");
    }
    // Added up in 64 bits because two counts of 2147483647 already exceed the int range, and a
    // wrapped sum could slip under the limit below.
    int64_t total = 0;
    for (std::size_t i = 0; i < settings.Counts.size(); ++i) {
      if (settings.Counts[i] < 0) {
        Refuse(Member(where, "Counts") + "[" + std::to_string(i) + "]", "must not be negative");
      }
      total += settings.Counts[i];
    }
    // Catches an empty Counts list as well as one made up of zeros.
    if (total == 0) Refuse(Member(where, "Counts"), "must give at least one round a value");
    if (total > CampaignDefinitionLimits::MaxFixedRoundValues) {
      Refuse(Member(where, "Counts"),
             "add up to " + std::to_string(total) + " rounds, more than the limit of " +
                 std::to_string(CampaignDefinitionLimits::MaxFixedRoundValues));
    }
  } else {
    Refuse(Member(where, "Kind"), "\"" + settings.Kind + "\" names no rule (\"" +
                                      std::string(RoundValueSettings::RandomKind) + "\" or \"" +
                                      std::string(RoundValueSettings::FixedKind) + "\")");
  }
}

void CheckDrawsAndDeals(const CampaignDefinition& d) {
  const std::string where;
  // The draw table matters only when weights are given, because DrawRoundValue returns -1 without
  // them. Minimums and maximums are rows of one table, so their lengths must agree exactly and not
  // merely be sufficient.
  if (d.DrawWeights) {
    if (d.DrawMinimums.empty()) Refuse(Member(where, "DrawMinimums"), "the draw table needs a row");
    if (d.DrawMaximums.size() != d.DrawMinimums.size()) {
      Refuse(Member(where, "DrawMaximums"), "must hold as many entries as DrawMinimums");
    }
    // The granularity is a divisor: 0.5 rounds up to multiples of 2, and 0 would divide by zero.
    // The negated comparison refuses a NaN too.
    if (!(d.DrawGranularity > 0.0f)) Refuse(Member(where, "DrawGranularity"), "must be above 0");
  }
  if (d.Artifacts && d.Artifacts->empty()) {
    Refuse(Member(where, "Artifacts"), "must hold an artifact when present (leave it out instead)");
  }
  if (d.DealsPerRound < 0 || d.DealsPerRound > CampaignDefinitionLimits::MaxDealsPerRound) {
    Refuse(Member(where, "DealsPerRound"),
           "must lie in 0.." + std::to_string(CampaignDefinitionLimits::MaxDealsPerRound));
  }
  // -1 means no limit, so it is the lowest value with a meaning. 0 is a real limit and is
  // accepted.
  if (d.DebtPeriodLimit < -1) Refuse(Member(where, "DebtPeriodLimit"), "must be -1 or more");
}

}  // namespace

CampaignDefinition ReadCampaignDefinitionJson(std::string_view text) {
  const std::string where;
  Json document;
  try {
    // Only the parse is inside this try block, so "malformed JSON" is reported for syntax errors
    // and not for a well-formed document with wrong contents.
    document = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    throw CampaignDefinitionException(std::string("CampaignDefinition: malformed JSON: ") +
                                      e.what());
  }
  RequireObject(document, where);
  const Json& o = document;

  CampaignDefinition d;
  const Json& config = Require(o, where, "LevelConfig");
  RequireObject(config, Member(where, "LevelConfig"));
  // The configuration is kept as text, written out again from the parsed tree. Whitespace may
  // differ from the input, but the members keep their order, because Json is the ordered variant.
  d.LevelConfigJson = config.dump();
  // A trial parse whose result is dropped. It brings configuration errors forward to loading,
  // under the path "LevelConfig"; ParsedLevelConfig parses the same text again when it is first
  // asked.
  try {
    // FromJson also refuses an empty DepotPrices, which the computed results read.
    (void)LevelConfig::FromJson(d.LevelConfigJson);
  } catch (const LevelConfigException& e) {
    Refuse(Member(where, "LevelConfig"), e.what());
  }
  // Both parts are optional, and when absent the definition keeps its built-in default level
  // definition and set-up. Errors of the level readers are turned into this reader's exception
  // type, so the caller has one type to catch for them.
  try {
    if (const Json* levelDefinition = Find(o, "LevelDefinition")) {
      d.LevelDefinition = LevelDefinitionFromJson(*levelDefinition);
    }
    if (const Json* setup = Find(o, "LevelSetupTemplate")) {
      d.LevelSetupTemplate = LevelSetupFromJson(*setup, LevelSetup{});
    }
  } catch (const LevelJsonException& e) {
    Refuse(where, e.what());
  }
  d.IncomeModel = ReadIncomeModel(Require(o, where, "IncomeModel"), Member(where, "IncomeModel"));
  d.Name = StringOr(o, where, "Name");
  d.StartMoney = IntOr(o, where, "StartMoney", 0);
  d.LevelStartMoney = IntOr(o, where, "LevelStartMoney", 0);
  d.LevelPrice = IntOr(o, where, "LevelPrice", 0);
  d.AnnouncementThreshold = IntOr(o, where, "AnnouncementThreshold", 0);
  d.RoundPeriodCounts = OptionalArray<int32_t>(o, where, "RoundPeriodCounts", ReadInt);
  d.OpponentPreferences = OptionalArray<std::string>(o, where, "OpponentPreferences", ReadString);
  d.PreferenceBonus = IntOr(o, where, "PreferenceBonus", 0);
  d.LoanUnitAmount = IntOr(o, where, "LoanUnitAmount", 0);
  d.LoanBaseRate = FloatOr(o, where, "LoanBaseRate", 0.0f);
  d.LoanRatePerUnit = FloatOr(o, where, "LoanRatePerUnit", 0.0f);
  // The fallback has to be -1, since 0 would set a real limit on campaigns that never mention one.
  d.DebtPeriodLimit = IntOr(o, where, "DebtPeriodLimit", -1);
  d.Stages = ReadArray<Stage>(Require(o, where, "Stages"), Member(where, "Stages"), ReadStage);
  d.ParticipantTemplates = ReadArray<ParticipantTemplate>(Require(o, where, "ParticipantTemplates"),
                                                          Member(where, "ParticipantTemplates"),
                                                          ReadParticipantTemplate);
  d.ShopItems = ArrayOrEmpty<ShopItem>(o, where, "ShopItems", ReadShopItem);
  d.RoundValueSettings = ReadRoundValueSettings(Require(o, where, "RoundValueSettings"),
                                                Member(where, "RoundValueSettings"));
  d.OfferTemplates = ArrayOrEmpty<OfferTemplate>(o, where, "OfferTemplates", ReadOfferTemplate);
  d.CardGameRewards = ArrayOrEmpty<int32_t>(o, where, "CardGameRewards", ReadInt);
  d.CardGamePrices = ArrayOrEmpty<int32_t>(o, where, "CardGamePrices", ReadInt);
  d.CardGameCardCount = IntOr(o, where, "CardGameCardCount", 0);
  d.DrawMinimums = ArrayOrEmpty<int32_t>(o, where, "DrawMinimums", ReadInt);
  d.DrawMaximums = ArrayOrEmpty<int32_t>(o, where, "DrawMaximums", ReadInt);
  d.DrawWeights = OptionalArray<float>(o, where, "DrawWeights", ReadFloat);
  d.DrawGranularity = FloatOr(o, where, "DrawGranularity", 1.0f);
  d.Artifacts = OptionalArray<ArtifactDefinition>(o, where, "Artifacts", ReadArtifact);
  d.DealsPerRound = IntOr(o, where, "DealsPerRound", 0);
  d.DealDedupChance = FloatOr(o, where, "DealDedupChance", 0.0f);
  d.TraderNames = ArrayOrEmpty<std::string>(o, where, "TraderNames", ReadString);
  d.BackgroundNames = ArrayOrEmpty<std::string>(o, where, "BackgroundNames", ReadString);
  d.ScheduledRecords =
      ArrayOrEmpty<ScheduledRecord>(o, where, "ScheduledRecords", ReadScheduledRecord);
  // Required, like RoundValueSettings above, although both fields are optionals in the struct.
  // That is what allows the checks below to dereference them without a test.
  d.GeneratorSettings = ReadGeneratorSettings(Require(o, where, "GeneratorSettings"),
                                              Member(where, "GeneratorSettings"));

  // Nothing that affects the number of slots or participants may be changed after this call:
  // RoundCount caches its result on first use, and CheckRoundValues would then compare against an
  // outdated count.
  CheckMap(d);
  CheckRoundValues(d);
  CheckDrawsAndDeals(d);
  // The reader's own queries filled caches of the local object; the returned copy (a move)
  // starts without them.
  return d;
}

}  // namespace simulation
