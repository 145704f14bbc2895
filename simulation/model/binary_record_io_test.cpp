/*
 * Tests BinaryRecordIO by comparing its output with bytes laid out by hand, by reading records
 * back, and by giving its readers damaged input. Written collects what a callback writes, and
 * ReadAll runs a reader over those bytes and expects none to be left. A round trip cannot show a
 * mistake that writer and reader share, so the main layouts are also spelled out. The refusal
 * tests look for a piece of the message as well as the exception type, to tell which check stopped
 * the input.
 */
#include "simulation/model/binary_record_io.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "simulation/core/base64.h"
#include "simulation/core/gzip.h"
#include "testing/simulation/fixed_literals.h"

namespace simulation {
namespace {

using testing_support::R16;
using testing_support::R32;

using Bytes = std::vector<uint8_t>;

// Lets the tables below use plain int literals and characters, which a braced list of uint8_t
// would reject as narrowing when they are not constants. A value outside 0..255 would be reduced
// modulo 256.
Bytes B(std::initializer_list<int> values) {
  Bytes out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

template <typename WriteFn>
Bytes Written(WriteFn write) {
  BinaryWriter writer;
  write(writer);
  return writer.TakeBytes();
}

// Reads with `read` and checks that exactly the given bytes were taken.
template <typename ReadFn>
auto ReadAll(const Bytes& bytes, ReadFn read) {
  BinaryReader reader(bytes);
  auto value = read(reader);
  // A reader that stopped early could still return the right value, and inside a larger record it
  // would shift everything after it. EXPECT is used because an ASSERT macro cannot be used in a
  // function that returns a value.
  EXPECT_TRUE(reader.AtEnd()) << reader.Remaining() << " bytes left";
  return value;
}

// --- level set-up ---

LevelSetup SetupWithArtifact() {
  LevelSetup s(uint64_t{0xF123456789ABCDEF}, 2500, 800, -3, 4, 5, "cavern_blue", true,
               "relic_lamp");
  // These two flags are not constructor arguments, so they are set afterwards. With them every
  // field of the record differs from zero, and the eight bytes of the seed are all different, so a
  // wrong byte order shows.
  s.IsGenerated = true;
  s.HasStartStore = true;
  return s;
}

TEST(BinaryRecordIOTest, LevelSetupRoundTripsWithEveryField) {
  LevelSetup noKey = SetupWithArtifact();
  noKey.ArtifactKey.clear();
  // Values at the edges of each form: the top and bottom of the integers, a name whose 5
  // characters take 6 bytes in UTF-8, and a key of 300 bytes, whose length no longer fits one
  // 7-bit group.
  LevelSetup extremes(std::numeric_limits<uint64_t>::max(), std::numeric_limits<int32_t>::min(),
                      std::numeric_limits<int32_t>::max(), 0, -1, 0, "h\xC3\xB6hle", false,
                      std::string(300, 'k'));
  for (const LevelSetup& setup : {SetupWithArtifact(), noKey, LevelSetup(), extremes}) {
    const Bytes bytes =
        Written([&](BinaryWriter& w) { BinaryRecordIO::WriteLevelSetup(w, setup); });
    EXPECT_EQ(ReadAll(bytes, BinaryRecordIO::ReadLevelSetup), setup) << setup.ArtifactKey;
  }
}

// Writer and reader expand the same field list, so a changed order there would still pass the
// round trip. Only fixed bytes reveal it. The numbers are little-endian: 2500 is 0x09C4 and is
// stored as C4 09 00 00.
TEST(BinaryRecordIOTest, LevelSetupKeepsTheArtifactKeyAfterTheBackgroundName) {
  const Bytes expected =
      B({0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0xF1,  // Seed
         1,                                               // IsGenerated
         0xC4, 0x09, 0,    0,                             // StartMoney 2500
         0x20, 0x03, 0,    0,                             // FirstStoreAmount 800
         0xFD, 0xFF, 0xFF, 0xFF,                          // SecondStoreAmount -3
         4,    0,    0,    0,    5,    0,    0,    0,     // RockClusterCount, LavaWellCount
         1,    1,                                         // HasBuriedItem, HasStartStore
         11,   'c',  'a',  'v',  'e',  'r',  'n',  '_',  'b', 'l', 'u', 'e',  // BackgroundName
         10,   'r',  'e',  'l',  'i',  'c',  '_',  'l',  'a', 'm', 'p'});     // ArtifactKey
  EXPECT_EQ(
      Written([](BinaryWriter& w) { BinaryRecordIO::WriteLevelSetup(w, SetupWithArtifact()); }),
      expected);
  // Reads from the hand-written bytes, not from the writer's output, so the key is shown to be
  // read from its place after the name.
  EXPECT_EQ(ReadAll(expected, BinaryRecordIO::ReadLevelSetup).ArtifactKey, "relic_lamp");
}

// --- commands ---

TEST(BinaryRecordIOTest, CommandIsNineteenBytesForTwoArguments) {
  const RecordedCommand command(5, 300, 2, {1, 2});
  // Tick, code, target and count take 4 + 2 + 4 + 1 = 11 bytes, and two arguments add 8. The code
  // 300 is 0x012C, so its bytes are 2C 01.
  const Bytes expected = B({5, 0, 0, 0, 0x2C, 0x01, 2, 0, 0, 0, 2, 1, 0, 0, 0, 2, 0, 0, 0});
  EXPECT_EQ(Written([&](BinaryWriter& w) { BinaryRecordIO::WriteCommand(w, command); }), expected);
  EXPECT_EQ(ReadAll(expected, BinaryRecordIO::ReadCommand), command);
}

TEST(BinaryRecordIOTest, CommandsRoundTripAtTheLimitsOfTheRecord) {
  std::vector<int32_t> many(BinaryRecordIO::MaxCommandArgs);
  // The first argument is -7 and each next one is 65536 higher, so all 255 differ and an argument
  // lost or moved shows in the comparison.
  for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<int32_t>(i * 65536) - 7;
  const RecordedCommand commands[] = {
      {0, CommandType::EndContract, -1, {}},
      {-1, 65535, std::numeric_limits<int32_t>::min(), {std::numeric_limits<int32_t>::max()}},
      {std::numeric_limits<int32_t>::max(), CommandType::PlaceRevealTimer, 7, many},
  };
  for (const RecordedCommand& c : commands) {
    const Bytes bytes = Written([&](BinaryWriter& w) { BinaryRecordIO::WriteCommand(w, c); });
    // The three commands have 0, 1 and 255 arguments and should take 11, 15 and 1031 bytes.
    EXPECT_EQ(bytes.size(), BinaryRecordIO::MinCommandRecordBytes + 4 * c.Args.size());
    EXPECT_EQ(ReadAll(bytes, BinaryRecordIO::ReadCommand), c) << c.ToString();
  }
}

TEST(BinaryRecordIOTest, CommandWriterRefusesWhatTheRecordCannotHold) {
  struct Case {
    const char* name;
    RecordedCommand command;
  };
  // Code 65836 is 300 once cut to 16 bits, and 256 arguments give a count byte of 0. Such commands
  // would be written without complaint and read back as something else if the writer did not check
  // them.
  const Case cases[] = {
      {"negative code", {1, -1, 0, {}}},
      {"code above 16 bits", {1, 65536, 0, {}}},
      {"code far above 16 bits", {1, 300 + 65536, 0, {}}},
      {"256 arguments", {1, 300, 0, std::vector<int32_t>(256, 1)}},
      {"1000 arguments", {1, 300, 0, std::vector<int32_t>(1000, 1)}},
  };
  for (const Case& c : cases) {
    BinaryWriter writer;
    EXPECT_THROW(BinaryRecordIO::WriteCommand(writer, c.command), std::invalid_argument) << c.name;
    // A refused list writes nothing, not even its count.
    const std::vector<RecordedCommand> list = {{0, 1, -1, {}}, c.command};
    // The list starts with a valid command, so a writer that checked each command only as it wrote
    // it would already have left the count and one command behind.
    EXPECT_THROW(BinaryRecordIO::WriteCommandList(writer, list), std::invalid_argument) << c.name;
    // The same writer also served the single refused WriteCommand above, so this one test covers
    // both: neither call may leave a byte.
    EXPECT_TRUE(writer.Bytes().empty()) << c.name;
    EXPECT_THROW(BinaryRecordIO::EncodeCommandLog(list), std::invalid_argument) << c.name;
  }
}

// Five commands with zero, one or two arguments, a negative argument, repeated ticks and a code
// given as a bare number. Their list takes 4 + 5 * 11 + 6 * 4 = 83 bytes. Several tests share it,
// so a change here affects the truncation and cap tests too.
std::vector<RecordedCommand> SampleCommands() {
  return {{0, CommandType::PlaceWalker, -1, {0x00640000}},
          {0, CommandType::BuildLink, 3, {0x00100000, -0x00200000}},
          {7, CommandType::MarketActions, -1, {151 << 16, 3 << 16}},
          {12, CommandType::ToggleFullDepth, -1, {}},
          {12, 777, 4, {9}}};
}

// ReadCommandArray and ReadCommandList read the same form, so both must take the same bytes and
// give the same commands.
TEST(BinaryRecordIOTest, CommandListsRoundTripInBothForms) {
  const Bytes empty = Written([](BinaryWriter& w) { BinaryRecordIO::WriteCommandList(w, {}); });
  EXPECT_EQ(empty, B({0, 0, 0, 0}));
  const std::vector<RecordedCommand> commands = SampleCommands();
  const Bytes bytes =
      Written([&](BinaryWriter& w) { BinaryRecordIO::WriteCommandList(w, commands); });
  EXPECT_EQ(ReadAll(bytes, BinaryRecordIO::ReadCommandArray), commands);
  EXPECT_EQ(ReadAll(bytes, BinaryRecordIO::ReadCommandList), commands);
}

// --- command log text ---

TEST(BinaryRecordIOTest, EmptyCommandLogIsTheBase64OfTheGzipOfACountOfZero) {
  const std::string text = BinaryRecordIO::EncodeCommandLog({});
  // An empty list still has its four-byte count, so its text is not empty. A text with no
  // characters is a different case, which the decoder refuses as not being gzip.
  EXPECT_EQ(text, Base64::Encode(Gzip::Compress(B({0, 0, 0, 0}))));
  EXPECT_EQ(Gzip::Decompress(Base64::Decode(text), 100), B({0, 0, 0, 0}));
  EXPECT_TRUE(BinaryRecordIO::DecodeCommandLog(text).empty());
}

TEST(BinaryRecordIOTest, CommandLogsRoundTripLargeAndSmall) {
  const std::vector<RecordedCommand> sample = SampleCommands();
  EXPECT_EQ(BinaryRecordIO::DecodeCommandLog(BinaryRecordIO::EncodeCommandLog(sample)), sample);

  std::vector<RecordedCommand> large;
  large.reserve(200'000);
  for (int32_t i = 0; i < 200'000; ++i) {
    // Two arguments make each command 19 bytes, so the list takes 3,800,004 bytes and stays under
    // the default cap. Ticks rise by one every third command, targets run from -1 to 48, and the
    // arguments grow in both directions.
    large.push_back({i / 3, (i % 7 == 0) ? 156 : 300, i % 50 - 1, {i * 31, -i}});
  }
  const std::string text = BinaryRecordIO::EncodeCommandLog(large);
  // An encoder that wrapped its lines would put CR or LF here, and the decoder refuses text with
  // line breaks.
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(BinaryRecordIO::DecodeCommandLog(text), large);
}

TEST(BinaryRecordIOTest, CommandLogDecoderAcceptsAnyValidGzipMember) {
  // The same list compressed at another level and with a file name in the header.
  const Bytes list =
      Written([](BinaryWriter& w) { BinaryRecordIO::WriteCommandList(w, SampleCommands()); });
  // The flag byte 0x08 announces a file name, so the ten fixed bytes are followed by "log" and its
  // closing zero. A decoder that took the deflate data to begin at byte ten would fail on this
  // member.
  Bytes member = B({0x1F, 0x8B, 8, 0x08, 1, 2, 3, 4, 2, 7, 'l', 'o', 'g', 0});
  // The trailer holds a checksum and a length of the uncompressed data only, so it remains correct
  // when the header in front is exchanged.
  const Bytes body = Gzip::Compress(list);
  // Compress writes a plain ten-byte header; reuse its deflate data and trailer.
  member.insert(member.end(), body.begin() + 10, body.end());
  EXPECT_EQ(BinaryRecordIO::DecodeCommandLog(Base64::Encode(member)), SampleCommands());
}

// Wraps any bytes in valid gzip and valid Base64. The damage then lies in the list alone, and a
// refusal must come from the list reader or the check for trailing bytes.
std::string LogOf(const Bytes& data) { return Base64::Encode(Gzip::Compress(data)); }

TEST(BinaryRecordIOTest, CommandLogDecoderRefusesMalformedText) {
  const Bytes list =
      Written([](BinaryWriter& w) { BinaryRecordIO::WriteCommandList(w, SampleCommands()); });
  Bytes listPlusOne = list;
  listPlusOne.push_back(0);
  Bytes twoMembers = Gzip::Compress(list);
  // The second member holds no data, so joining both would yield exactly the valid list. The
  // decoder can refuse this only by noticing bytes after the first member.
  const Bytes second = Gzip::Compress({});
  twoMembers.insert(twoMembers.end(), second.begin(), second.end());
  const Bytes member = Gzip::Compress(list);
  Bytes memberPlusZero = Gzip::Compress(list);
  memberPlusZero.push_back(0);
  // A count the data cannot hold: 1000 commands announced, one given.
  Bytes shortList = B({0xE8, 0x03, 0, 0});
  // One command without arguments is 11 bytes. The count in front of it announces 1000, which
  // would need at least 11,000, so the read fails at the count.
  const Bytes one = Written([](BinaryWriter& w) {
    BinaryRecordIO::WriteCommand(w, {1, 2, 3, {}});
  });
  shortList.insert(shortList.end(), one.begin(), one.end());

  // The message is a fragment that names the layer expected to refuse: Base64, gzip, or the
  // command list. A refusal by the wrong layer therefore fails the test.
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"not Base64", "this is not base64!", "Base64"},
      {"Base64 with a line break", LogOf(list) + "\n", "Base64"},
      {"Base64 of plain bytes", Base64::Encode(list), "gzip"},
      {"truncated gzip", Base64::Encode(std::span(member).first(20)), "gzip"},
      {"bytes after the gzip member", Base64::Encode(memberPlusZero), "after the gzip member"},
      {"a second gzip member", Base64::Encode(twoMembers), "after the gzip member"},
      {"bytes after the list", LogOf(listPlusOne), "1 bytes after the command list"},
      {"a count beyond the data", LogOf(shortList), "exceeds"},
      {"a negative count", LogOf(B({0xFF, 0xFF, 0xFF, 0xFF})), "negative"},
      {"an empty text", "", "gzip"},
  };
  for (const Case& c : cases) {
    // Only BinaryReadException is caught. An exception of the Base64 or gzip layer that came
    // through untranslated would leave the loop and fail the test.
    try {
      BinaryRecordIO::DecodeCommandLog(c.text);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const BinaryReadException& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.name << ": " << e.what();
    }
  }
}

TEST(BinaryRecordIOTest, CommandLogEncoderRefusesWhatItsDecoderWouldRefuse) {
  // The binary list: a 4-byte count and 11 bytes for each command without arguments.
  constexpr std::size_t kCap = 4 + 3 * 11;
  // Three commands without arguments take 4 + 33 = 37 bytes, exactly the cap. Both sides must
  // accept it, so the limit is inclusive.
  const std::vector<RecordedCommand> three(3, RecordedCommand(7, 2, -1, {}));
  const std::string text = BinaryRecordIO::EncodeCommandLog(three, kCap);
  EXPECT_EQ(BinaryRecordIO::DecodeCommandLog(text, kCap), three);

  const std::vector<RecordedCommand> four(4, RecordedCommand(7, 2, -1, {}));
  // Encoded under the default cap, the four commands give a valid text, which the decoder with the
  // smaller cap refuses. The encoder given that same cap must refuse them up front, as the next
  // step checks.
  EXPECT_THROW(BinaryRecordIO::DecodeCommandLog(BinaryRecordIO::EncodeCommandLog(four), kCap),
               BinaryReadException);
  try {
    BinaryRecordIO::EncodeCommandLog(four, kCap);
    ADD_FAILURE() << "encoded";
  } catch (const std::invalid_argument& e) {
    // The whole message is compared, so the number of commands, the 4 + 4 * 11 = 48 bytes and the
    // cap all have to be named.
    EXPECT_EQ(
        std::string(e.what()),
        "a command log of 4 commands takes 48 bytes, more than the 37 a command log may hold");
  }
}

TEST(BinaryRecordIOTest, CommandLogDecoderCapsTheDecompressedSize) {
  // A valid start of a list, then zeros: a few KiB of text that would inflate to 20 MiB.
  Bytes bomb = B({0, 0, 0, 0});
  // 20 MiB is 20,971,520 bytes, past the cap of 16,777,216.
  bomb.resize(20 << 20, 0);
  const std::string text = LogOf(bomb);
  // Shows that the text is short, far below the limit on text length, so the refusal that follows
  // cannot come from that earlier check.
  ASSERT_LT(text.size(), 100'000u);
  try {
    BinaryRecordIO::DecodeCommandLog(text);
    FAIL() << "a log past the cap was accepted";
  } catch (const BinaryReadException& e) {
    // The data starts with a count of 0, so without a cap it would still be refused, for the bytes
    // after the list. Finding the cap's number in the message proves that the cap stopped it.
    EXPECT_NE(std::string(e.what()).find(std::to_string(BinaryRecordIO::MaxCommandLogBytes)),
              std::string::npos)
        << e.what();
  }

  // Exactly at a cap of one's own it decodes; one byte less refuses it.
  const Bytes list =
      Written([](BinaryWriter& w) { BinaryRecordIO::WriteCommandList(w, SampleCommands()); });
  // The cap is compared with the decompressed size: these 83 bytes pass at a cap of 83 and fail at
  // 82.
  EXPECT_EQ(BinaryRecordIO::DecodeCommandLog(LogOf(list), list.size()), SampleCommands());
  EXPECT_THROW(BinaryRecordIO::DecodeCommandLog(LogOf(list), list.size() - 1), BinaryReadException);

  // A text longer than any log within the cap is refused before it is decoded.
  const std::size_t limit = BinaryRecordIO::MaxCommandLogTextLength(100);
  // For a cap of 100 the division by 1024 adds nothing, so the limit is the Base64 length of 4196
  // bytes, which is 5596 characters. Four more make one further Base64 group.
  EXPECT_THROW(BinaryRecordIO::DecodeCommandLog(std::string(limit + 4, 'A'), 100),
               BinaryReadException);
  // A gzip member adds at least a ten-byte header and an eight-byte trailer to its data, 18 bytes
  // together. The accepted text length must leave room for them at the full cap.
  EXPECT_GE(BinaryRecordIO::MaxCommandLogTextLength(BinaryRecordIO::MaxCommandLogBytes),
            Base64::EncodedLength(BinaryRecordIO::MaxCommandLogBytes + 18));
}

// --- statistics ---

// Every field a value of its own, so that a swap of two fields shows.
LevelStatistics DistinctStatistics() {
  int64_t next = 1;
  // Multiplying by 0x100000001 puts the same small number into both 32-bit halves: 3 becomes
  // 0x0000000300000003. Losing or swapping in a half from another value changes the result.
  auto q32 = [&] { return R32(next++ * 0x100000001); };
  auto q32s = [&](int n) {
    std::vector<FixedQ32> v;
    for (int i = 0; i < n; ++i) v.push_back(q32());
    return v;
  };
  auto q16s = [&](int n) {
    std::vector<FixedQ16> v;
    // The factor 65537 reaches both 16-bit halves, and the minus sign checks that 32-bit values
    // keep their sign. The counter is shared with the 64-bit values, so no number is used twice by
    // the two helpers.
    for (int i = 0; i < n; ++i) v.push_back(R16(static_cast<int32_t>(-(next++) * 65537)));
    return v;
  };
  LevelStatistics s;
  s.LastRecordedPeriod = 41;
  s.ResultsComputed = true;
  for (FixedQ32* v : {&s.DebtTotal, &s.InterestTotal, &s.SpillPenalty, &s.StartMoney,
                      &s.PeriodCloseAmount, &s.PeriodCloseFee, &s.FirstDepletionBonus,
                      &s.SecondDepletionBonus, &s.NoSpillBonus, &s.ClearanceBonus}) {
    *v = q32();
  }
  // The four lists have lengths 3, 2, 5 and 4, so exchanging two of them shows in their counts as
  // well as in their values.
  s.AttachmentUpgradeSpendingByLevel = q32s(3);
  s.DepotUpgradeSpendingByLevel = q32s(2);
  s.LinkSpendingByLevel = q32s(5);
  s.TierSpendingByLevel = q32s(4);
  for (FixedQ32* v : {&s.StorageAttachmentSpending, &s.UnlockSpending, &s.DepotSpending,
                      &s.DepotJoinSpending, &s.WalkerSpending, &s.MovingObjectSpending,
                      &s.RevealTimerSpending, &s.NodeOptionSpending, &s.TimedObjectSpending}) {
    *v = q32();
  }
  s.MarketPriceByPeriod = {q16s(6), q16s(6)};
  // One row is empty here, and the next table has rows of 6 and 5. A form that assumed equal rows
  // would fail on either.
  s.MarketPremiumByPeriod = {q16s(6), {}};
  s.MarketSecondByPeriod = {q32s(6), q32s(5)};
  s.SpillByPeriod = q32s(6);
  s.StoredContentsByPeriod = q32s(6);
  s.MoneyByPeriod = q32s(6);
  s.RevenueByPeriod = q32s(6);
  s.SpendingByPeriod = q32s(6);
  s.NetWorthByPeriod = q32s(6);
  s.RevenueByMarket = q32s(2);
  s.QuantityByMarket = q32s(2);
  s.OfferIncomeByMarket = q32s(2);
  s.LastArtifactKey = "relic_lamp";
  s.BuriedItemFound = true;
  s.SecondDeliveredTotal = q32();
  s.PeakPremiumPrice = R16(0x7ABCDEF1);
  s.TotalSpending = q32();
  s.TerrainClearedShare = R16(-12345);
  return s;
}

void ExpectSameStatistics(const LevelStatistics& a, const LevelStatistics& b) {
// The names are listed by hand and not taken from LEVEL_STATISTICS_FIELDS. A field missing from
// that list would come back with its default value and differ here, provided DistinctStatistics
// gives it another one. A new field needs a line in both functions. The #name puts the field into
// the failure message.
#define EXPECT_FIELD(name) EXPECT_EQ(a.name, b.name) << #name
  EXPECT_FIELD(LastRecordedPeriod);
  EXPECT_FIELD(ResultsComputed);
  EXPECT_FIELD(DebtTotal);
  EXPECT_FIELD(InterestTotal);
  EXPECT_FIELD(SpillPenalty);
  EXPECT_FIELD(StartMoney);
  EXPECT_FIELD(PeriodCloseAmount);
  EXPECT_FIELD(PeriodCloseFee);
  EXPECT_FIELD(FirstDepletionBonus);
  EXPECT_FIELD(SecondDepletionBonus);
  EXPECT_FIELD(NoSpillBonus);
  EXPECT_FIELD(ClearanceBonus);
  EXPECT_FIELD(AttachmentUpgradeSpendingByLevel);
  EXPECT_FIELD(DepotUpgradeSpendingByLevel);
  EXPECT_FIELD(LinkSpendingByLevel);
  EXPECT_FIELD(TierSpendingByLevel);
  EXPECT_FIELD(StorageAttachmentSpending);
  EXPECT_FIELD(UnlockSpending);
  EXPECT_FIELD(DepotSpending);
  EXPECT_FIELD(DepotJoinSpending);
  EXPECT_FIELD(WalkerSpending);
  EXPECT_FIELD(MovingObjectSpending);
  EXPECT_FIELD(RevealTimerSpending);
  EXPECT_FIELD(NodeOptionSpending);
  EXPECT_FIELD(TimedObjectSpending);
  EXPECT_FIELD(MarketPriceByPeriod);
  EXPECT_FIELD(MarketPremiumByPeriod);
  EXPECT_FIELD(MarketSecondByPeriod);
  EXPECT_FIELD(SpillByPeriod);
  EXPECT_FIELD(StoredContentsByPeriod);
  EXPECT_FIELD(MoneyByPeriod);
  EXPECT_FIELD(RevenueByPeriod);
  EXPECT_FIELD(SpendingByPeriod);
  EXPECT_FIELD(NetWorthByPeriod);
  EXPECT_FIELD(RevenueByMarket);
  EXPECT_FIELD(QuantityByMarket);
  EXPECT_FIELD(OfferIncomeByMarket);
  EXPECT_FIELD(LastArtifactKey);
  EXPECT_FIELD(BuriedItemFound);
  EXPECT_FIELD(SecondDeliveredTotal);
  EXPECT_FIELD(PeakPremiumPrice);
  EXPECT_FIELD(TotalSpending);
  EXPECT_FIELD(TerrainClearedShare);
#undef EXPECT_FIELD
}

Bytes StatisticsBytes(const LevelStatistics& s) {
  return Written([&](BinaryWriter& w) { BinaryRecordIO::WriteLevelStatistics(w, s); });
}

TEST(BinaryRecordIOTest, StatisticsRoundTripEveryField) {
  const LevelStatistics original = DistinctStatistics();
  const LevelStatistics read =
      ReadAll(StatisticsBytes(original), BinaryRecordIO::ReadLevelStatistics);
  ExpectSameStatistics(read, original);
  // The record does not carry these two, so they must be null after reading and are left out of
  // ExpectSameStatistics.
  EXPECT_EQ(read.Config, nullptr);
  EXPECT_EQ(read.Snapshot, nullptr);
  // A fresh record: every array empty, all written with count 0.
  ExpectSameStatistics(
      ReadAll(StatisticsBytes(LevelStatistics()), BinaryRecordIO::ReadLevelStatistics),
      LevelStatistics());
}

TEST(BinaryRecordIOTest, StatisticsRecordLaysOutItsFieldsInOrder) {
  // The layout spelled out by hand, so that two fields swapped in both the writer and the
  // reader would still show.
  const LevelStatistics s = DistinctStatistics();
  BinaryWriter w;
  // The version, ahead of the first field. From here on only primitive writer calls are used, so
  // the expected bytes do not depend on the list and table code under test.
  w.WriteInt32(1);
  w.WriteInt32(s.LastRecordedPeriod);
  w.WriteBool(s.ResultsComputed);
  for (FixedQ32 v : {s.DebtTotal, s.InterestTotal, s.SpillPenalty, s.StartMoney,
                     s.PeriodCloseAmount, s.PeriodCloseFee, s.FirstDepletionBonus,
                     s.SecondDepletionBonus, s.NoSpillBonus, s.ClearanceBonus}) {
    w.WriteInt64(v.raw);
  }
  // The list form written out once more: a 32-bit count, then the raw 64-bit values. The lambda
  // after it does the same with 32-bit values.
  auto q32s = [&](const std::vector<FixedQ32>& v) {
    w.WriteInt32(static_cast<int32_t>(v.size()));
    for (FixedQ32 x : v) w.WriteInt64(x.raw);
  };
  auto q16s = [&](const std::vector<FixedQ16>& v) {
    w.WriteInt32(static_cast<int32_t>(v.size()));
    for (FixedQ16 x : v) w.WriteInt32(x.raw);
  };
  q32s(s.AttachmentUpgradeSpendingByLevel);
  q32s(s.DepotUpgradeSpendingByLevel);
  q32s(s.LinkSpendingByLevel);
  q32s(s.TierSpendingByLevel);
  for (FixedQ32 v : {s.StorageAttachmentSpending, s.UnlockSpending, s.DepotSpending,
                     s.DepotJoinSpending, s.WalkerSpending, s.MovingObjectSpending,
                     s.RevealTimerSpending, s.NodeOptionSpending, s.TimedObjectSpending}) {
    w.WriteInt64(v.raw);
  }
  // The outer count. DistinctStatistics gives each of the three tables two rows, and this number
  // must change with it.
  w.WriteInt32(2);
  for (const auto& inner : s.MarketPriceByPeriod) q16s(inner);
  w.WriteInt32(2);
  for (const auto& inner : s.MarketPremiumByPeriod) q16s(inner);
  w.WriteInt32(2);
  for (const auto& inner : s.MarketSecondByPeriod) q32s(inner);
  for (const auto* v : {&s.SpillByPeriod, &s.StoredContentsByPeriod, &s.MoneyByPeriod,
                        &s.RevenueByPeriod, &s.SpendingByPeriod, &s.NetWorthByPeriod,
                        &s.RevenueByMarket, &s.QuantityByMarket, &s.OfferIncomeByMarket}) {
    q32s(*v);
  }
  w.WriteString(s.LastArtifactKey);
  w.WriteBool(s.BuriedItemFound);
  w.WriteInt64(s.SecondDeliveredTotal.raw);
  w.WriteInt32(s.PeakPremiumPrice.raw);
  w.WriteInt64(s.TotalSpending.raw);
  w.WriteInt32(s.TerrainClearedShare.raw);
  EXPECT_EQ(StatisticsBytes(s), w.Bytes());
}

TEST(BinaryRecordIOTest, StatisticsReaderAcceptsVersionOneOnly) {
  for (int32_t version :
       {0, 2, 7, -1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
    // A complete, valid record whose first four bytes are then overwritten. The version is the
    // only thing wrong with it, so nothing else can cause the refusal.
    Bytes bytes = StatisticsBytes(DistinctStatistics());
    const Bytes v = Written([&](BinaryWriter& w) { w.WriteInt32(version); });
    std::copy(v.begin(), v.end(), bytes.begin());
    try {
      BinaryReader reader(bytes);
      BinaryRecordIO::ReadLevelStatistics(reader);
      ADD_FAILURE() << "version " << version << " accepted";
    } catch (const BinaryReadException& e) {
      // The lowest and highest accepted version are both 1, so version 7 must give "statistics
      // record version 7 not in 1..1".
      EXPECT_EQ(std::string(e.what()),
                "statistics record version " + std::to_string(version) + " not in 1..1");
    }
  }
}

// --- collections and single values ---

TEST(BinaryRecordIOTest, CollectionsRoundTripInBothForms) {
  // The 32-bit minimum is an ordinary element of a list. It stands for no value only in the
  // optional int32 form.
  const std::vector<int32_t> ints = {0, -1, std::numeric_limits<int32_t>::min(), 77};
  const Bytes intBytes = Written([&](BinaryWriter& w) { BinaryRecordIO::WriteIntList(w, ints); });
  EXPECT_EQ(intBytes.size(), 4u + 4 * ints.size());
  EXPECT_EQ(ReadAll(intBytes, BinaryRecordIO::ReadIntArray), ints);
  EXPECT_EQ(ReadAll(intBytes, BinaryRecordIO::ReadIntList), ints);

  // An empty string, a one-byte string, one of 200 bytes, whose length needs two 7-bit groups, and
  // a single character of three UTF-8 bytes.
  const std::vector<std::string> strings = {"", "a", std::string(200, 'x'), "\xE6\x97\xA5"};
  const Bytes stringBytes =
      Written([&](BinaryWriter& w) { BinaryRecordIO::WriteStringList(w, strings); });
  EXPECT_EQ(ReadAll(stringBytes, BinaryRecordIO::ReadStringArray), strings);
  EXPECT_EQ(ReadAll(stringBytes, BinaryRecordIO::ReadStringList), strings);

  const std::vector<bool> bools = {true, false, false, true, true};
  const Bytes boolBytes =
      Written([&](BinaryWriter& w) { BinaryRecordIO::WriteBoolList(w, bools); });
  // Each bool is a whole byte and not a packed bit: 4 bytes of count and 5 of values.
  EXPECT_EQ(boolBytes, B({5, 0, 0, 0, 1, 0, 0, 1, 1}));
  EXPECT_EQ(ReadAll(boolBytes, BinaryRecordIO::ReadBoolArray), bools);
  // Any non-zero byte is true.
  EXPECT_EQ(ReadAll(B({2, 0, 0, 0, 0x80, 0}), BinaryRecordIO::ReadBoolArray),
            (std::vector<bool>{true, false}));

  for (const auto& empty :
       {Written([](BinaryWriter& w) { BinaryRecordIO::WriteIntList(w, {}); }),
        Written([](BinaryWriter& w) { BinaryRecordIO::WriteStringList(w, {}); }),
        Written([](BinaryWriter& w) { BinaryRecordIO::WriteBoolList(w, {}); })}) {
    EXPECT_EQ(empty, B({0, 0, 0, 0}));
  }
}

TEST(BinaryRecordIOTest, TablesOfTwoLevelsRoundTrip) {
  const std::vector<std::vector<int32_t>> ints = {{1, 2, 3}, {}, {-4}};
  const Bytes bytes = Written([&](BinaryWriter& w) { BinaryRecordIO::WriteIntTable(w, ints); });
  // The outer count 3 comes first, then each row's own count and values. The empty row in the
  // middle is just four zero bytes, and -4 is stored as FC FF FF FF.
  EXPECT_EQ(bytes, B({3, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 2,    0,    0,    0,
                      3, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0xFC, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(ReadAll(bytes, BinaryRecordIO::ReadIntTable), ints);

  // Raw 2^40 lies beyond 32 bits and -1 sets them all, so an element written at half width would
  // not come back. The empty row is last here and first in the FixedQ16 table below.
  const std::vector<std::vector<FixedQ32>> q32 = {{R32(-1), R32(int64_t{1} << 40)}, {}};
  EXPECT_EQ(ReadAll(Written([&](BinaryWriter& w) { BinaryRecordIO::WriteFixedQ32Table(w, q32); }),
                    BinaryRecordIO::ReadFixedQ32Table),
            q32);
  const std::vector<std::vector<FixedQ16>> q16 = {{}, {R16(5), R16(-65536)}};
  EXPECT_EQ(ReadAll(Written([&](BinaryWriter& w) { BinaryRecordIO::WriteFixedQ16Table(w, q16); }),
                    BinaryRecordIO::ReadFixedQ16Table),
            q16);
  EXPECT_TRUE(ReadAll(B({0, 0, 0, 0}), BinaryRecordIO::ReadIntTable).empty());
}

TEST(BinaryRecordIOTest, NullAndEmptyStringsAreOneZeroByte) {
  // A default string_view has a null data pointer and a length of 0. It must give the same single
  // length byte as an empty literal.
  EXPECT_EQ(Written([](BinaryWriter& w) { w.WriteString(std::string_view()); }), B({0}));
  EXPECT_EQ(Written([](BinaryWriter& w) { w.WriteString(""); }), B({0}));
  EXPECT_EQ(ReadAll(B({0}), [](BinaryReader& r) { return r.ReadString(); }), "");
}

TEST(BinaryRecordIOTest, OptionalValuesUseTheirOwnEncodings) {
  struct IntCase {
    std::optional<int32_t> value;
    Bytes bytes;
  };
  // No value is stored as 0x80000000, little-endian. Zero and -1 are included because they are
  // real values that must not be mistaken for an empty optional.
  const IntCase ints[] = {{std::nullopt, B({0, 0, 0, 0x80})},
                          {0, B({0, 0, 0, 0})},
                          {-1, B({0xFF, 0xFF, 0xFF, 0xFF})},
                          {std::numeric_limits<int32_t>::max(), B({0xFF, 0xFF, 0xFF, 0x7F})}};
  for (const IntCase& c : ints) {
    EXPECT_EQ(Written([&](BinaryWriter& w) { BinaryRecordIO::WriteOptionalInt32(w, c.value); }),
              c.bytes);
    EXPECT_EQ(ReadAll(c.bytes, BinaryRecordIO::ReadOptionalInt32), c.value);
  }
  // The minimum is the format's "no value": stored, it reads back empty.
  const Bytes minimum = Written([](BinaryWriter& w) {
    BinaryRecordIO::WriteOptionalInt32(w, std::numeric_limits<int32_t>::min());
  });
  EXPECT_EQ(ReadAll(minimum, BinaryRecordIO::ReadOptionalInt32), std::nullopt);

  struct BoolCase {
    std::optional<bool> value;
    Bytes bytes;
  };
  // The encodings differ in length: one byte for no value, two for a value. ReadAll would report a
  // second byte that was read or left wrongly.
  const BoolCase bools[] = {{std::nullopt, B({0})}, {false, B({1, 0})}, {true, B({1, 1})}};
  for (const BoolCase& c : bools) {
    EXPECT_EQ(Written([&](BinaryWriter& w) { BinaryRecordIO::WriteOptionalBool(w, c.value); }),
              c.bytes);
    EXPECT_EQ(ReadAll(c.bytes, BinaryRecordIO::ReadOptionalBool), c.value);
  }
  // Both bytes are tested for being non-zero, so 7 means present and 9 means true.
  EXPECT_EQ(ReadAll(B({7, 9}), BinaryRecordIO::ReadOptionalBool), std::optional<bool>(true));
}

TEST(BinaryRecordIOTest, DateTimesAreTicksSinceYearOne) {
  // 2000-01-01 00:00:00 UTC.
  const int64_t y2k = 630'822'816'000'000'000;
  // The first and the last valid tick count and one between them, so a range check that is off by
  // one at either end fails.
  for (int64_t ticks : {int64_t{0}, y2k, DateTime::MaxTicks}) {
    const DateTime t = DateTime::FromTicks(ticks);
    const Bytes bytes = Written([&](BinaryWriter& w) { BinaryRecordIO::WriteDateTime(w, t); });
    ASSERT_EQ(bytes.size(), 8u);
    EXPECT_EQ(ReadAll(bytes, BinaryRecordIO::ReadDateTime), t);
    EXPECT_EQ(BinaryRecordIO::DateTimeFromBytes(bytes), t);
    // Elements taken modulo 256, and only the first eight.
    std::vector<int32_t> ints;
    // Adding 768 leaves each element's low byte unchanged, which is the part that counts.
    for (uint8_t b : bytes) ints.push_back(b + 256 * 3);
    // A ninth element, which must have no effect on the result.
    ints.push_back(99);
    EXPECT_EQ(BinaryRecordIO::DateTimeFromBytes(ints), t);
  }
  EXPECT_THROW(BinaryRecordIO::DateTimeFromBytes(B({1, 2, 3, 4, 5, 6, 7})), BinaryReadException);
  EXPECT_THROW(BinaryRecordIO::DateTimeFromBytes(std::vector<int32_t>{}), BinaryReadException);
}

// --- refusals ---

using Reader = std::function<void(BinaryReader&)>;

// Runs each reader on one piece of damaged input and compares the message, so that a negative
// count, a count that is too large and a bad string length are told apart. The lambdas drop the
// results to give all readers the one signature the table needs.
TEST(BinaryRecordIOTest, ReadersRefuseMalformedInput) {
  const Reader intList = [](BinaryReader& r) { BinaryRecordIO::ReadIntList(r); };
  const Reader stringList = [](BinaryReader& r) { BinaryRecordIO::ReadStringList(r); };
  const Reader boolArray = [](BinaryReader& r) { BinaryRecordIO::ReadBoolArray(r); };
  const Reader commands = [](BinaryReader& r) { BinaryRecordIO::ReadCommandList(r); };
  const Reader command = [](BinaryReader& r) { BinaryRecordIO::ReadCommand(r); };
  const Reader table = [](BinaryReader& r) { BinaryRecordIO::ReadFixedQ32Table(r); };
  const Reader setup = [](BinaryReader& r) { BinaryRecordIO::ReadLevelSetup(r); };
  const Reader dateTime = [](BinaryReader& r) { BinaryRecordIO::ReadDateTime(r); };
  const Reader statistics = [](BinaryReader& r) { BinaryRecordIO::ReadLevelStatistics(r); };
  // The 31 bytes of a set-up before its first string: seed 8, one flag, five integers of 4 bytes,
  // two flags. Zeros are valid for all of them, so the bytes added behind are read as the
  // background name's length.
  Bytes setupHead(8 + 1 + 20 + 2, 0);
  auto withTail = [](Bytes head, Bytes tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  struct Case {
    const char* name;
    Reader read;
    Bytes bytes;
    const char* message;
  };
  // The numbers sit close to the limits where that matters. Two commands need 22 bytes and get 21,
  // and three arguments need 12 and get 8. The length 80 80 80 80 08 encodes 8 << 28, which is
  // 2^31 and one more than a signed 32-bit length can hold. The inner count of 2 needs 16 bytes
  // and finds 8, although the outer count fits.
  const Case cases[] = {
      {"negative count", intList, B({0xFF, 0xFF, 0xFF, 0xFF}), "negative element count -1"},
      {"negative command count", commands, B({0, 0, 0, 0x80}), "negative"},
      {"count 0x7FFFFFFF with 4 bytes left", intList, B({0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4}),
       "exceeds the 4 bytes left"},
      {"string count beyond the bytes", stringList, B({3, 0, 0, 0, 0, 0}), "exceeds"},
      {"bool count beyond the bytes", boolArray, B({2, 0, 0, 0, 1}), "exceeds"},
      {"command count beyond the bytes", commands, withTail(B({2, 0, 0, 0}), Bytes(21, 0)),
       "exceeds"},
      {"command arguments beyond the bytes", command,
       B({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 1, 0, 0, 0, 2, 0, 0, 0}), "exceeds"},
      {"table count beyond the bytes", table, B({0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}), "exceeds"},
      {"inner count beyond the bytes", table, B({1, 0, 0, 0, 2, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}),
       "exceeds"},
      {"negative inner count", table, B({1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}), "negative"},
      {"string length beyond the bytes", setup, withTail(setupHead, B({100, 'a', 'b'})),
       "unexpected end"},
      {"string length of 2^31", setup, withTail(setupHead, B({0x80, 0x80, 0x80, 0x80, 0x08})),
       "malformed string length"},
      {"string length of six groups", setup,
       withTail(setupHead, B({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})), "malformed string length"},
      {"string length cut off", setup, withTail(setupHead, B({0x81})), "unexpected end"},
      {"negative date-time", dateTime, B({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
       "date-time ticks -1"},
      {"date-time after 9999", dateTime, B({0, 0x40, 0xF7, 0x3C, 0x3F, 0x80, 0xCA, 0x2B}),
       "date-time"},
      {"statistics version 7", statistics, B({7, 0, 0, 0}),
       "statistics record version 7 not in 1..1"},
      {"empty statistics", statistics, {}, "unexpected end"},
  };
  for (const Case& c : cases) {
    BinaryReader reader(c.bytes);
    try {
      c.read(reader);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const BinaryReadException& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.name << ": " << e.what();
    }
  }
}

// Bytes that read as zeros and take no memory until written: room for the largest count a
// record may hold without a test allocating it.
class ZeroPages {
 public:
  explicit ZeroPages(std::size_t size) : size_(size) {
    // A private anonymous mapping reads as zeros, and a page takes memory of its own only once it
    // is written. MAP_NORESERVE asks the system not to set swap space aside for the whole range.
    void* at = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // mmap reports failure as MAP_FAILED and not as null. On failure data_ stays null, which the
    // destructor checks and the test asserts against.
    if (at != MAP_FAILED) data_ = static_cast<uint8_t*>(at);
  }
  ~ZeroPages() {
    if (data_ != nullptr) munmap(data_, size_);
  }
  // A copy would hold the same address, and the second destructor would unmap the range again.
  ZeroPages(const ZeroPages&) = delete;
  ZeroPages& operator=(const ZeroPages&) = delete;
  uint8_t* data() const { return data_; }
  // Use this only after data() has been found non-null. The size is kept even when the mapping
  // failed.
  std::span<const uint8_t> bytes() const { return {data_, size_}; }

 private:
  std::size_t size_;
  uint8_t* data_ = nullptr;
};

TEST(BinaryRecordIOTest, AHugeCountThatFitsTheBytesFailsAtItsFirstDamagedElement) {
  // The count fits the bytes left, one byte per string, but 2^31 - 1 strings would take some
  // 64 GiB in memory: the list grows as elements are read, so the damaged first string fails
  // the read before anything is allocated for the count.
  constexpr std::size_t kCount = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* name;
    Reader read;
    Bytes head;
    const char* message;
  };
  // Both counts pass the check against the bytes left, which number 2^31 - 1 after the count. The
  // string count equals that number at one byte each, and 0x1FFFFFFF rows at four bytes each need
  // 2,147,483,644. The failure therefore has to come from the first element.
  const Case cases[] = {
      {"a string list whose first length runs over five bytes",
       [](BinaryReader& r) { BinaryRecordIO::ReadStringList(r); },
       B({0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), "malformed string length"},
      {"a table whose first inner count is negative",
       [](BinaryReader& r) { BinaryRecordIO::ReadIntTable(r); },
       B({0xFF, 0xFF, 0xFF, 0x1F, 0xFF, 0xFF, 0xFF, 0xFF}), "negative element count -1"},
  };
  ZeroPages pages(4 + kCount);
  ASSERT_NE(pages.data(), nullptr) << "no address space for the fixture";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the first page is written. The second head is one byte shorter, so the last byte of the
    // first remains behind it, but the read fails at the inner count before reaching it.
    std::copy(c.head.begin(), c.head.end(), pages.data());
    BinaryReader reader(pages.bytes());
    try {
      c.read(reader);
      ADD_FAILURE() << "accepted";
    } catch (const BinaryReadException& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(BinaryRecordIOTest, EveryTruncationOfARecordIsRefused) {
  const Bytes setup =
      Written([](BinaryWriter& w) { BinaryRecordIO::WriteLevelSetup(w, SetupWithArtifact()); });
  const Bytes commands =
      Written([](BinaryWriter& w) { BinaryRecordIO::WriteCommandList(w, SampleCommands()); });
  const Bytes statistics = StatisticsBytes(DistinctStatistics());
  struct Case {
    const char* name;
    Bytes bytes;
    Reader read;
  };
  const Case cases[] = {
      {"level set-up", setup, [](BinaryReader& r) { BinaryRecordIO::ReadLevelSetup(r); }},
      {"command list", commands, [](BinaryReader& r) { BinaryRecordIO::ReadCommandList(r); }},
      {"statistics", statistics, [](BinaryReader& r) { BinaryRecordIO::ReadLevelStatistics(r); }},
  };
  for (const Case& c : cases) {
    // Begins at 0, so empty input is covered, and stops one byte short of the full record. Every
    // field is required, so no shorter prefix may pass for a whole record.
    for (std::size_t n = 0; n < c.bytes.size(); ++n) {
      BinaryReader reader(std::span(c.bytes).first(n));
      EXPECT_THROW(c.read(reader), BinaryReadException) << c.name << ", " << n << " bytes";
    }
    // The counterpart: the same bytes uncut must be read without an exception, which shows that
    // the refusals above come from the cut.
    BinaryReader whole(c.bytes);
    EXPECT_NO_THROW(c.read(whole)) << c.name;
  }
  // The text form, cut anywhere: refused as Base64 or gzip, never read short.
  const std::string log = BinaryRecordIO::EncodeCommandLog(SampleCommands());
  for (std::size_t n = 0; n < log.size(); ++n) {
    // A cut at a multiple of four characters leaves well-formed Base64, so there the incomplete
    // gzip member has to be noticed.
    EXPECT_THROW(BinaryRecordIO::DecodeCommandLog(log.substr(0, n)), BinaryReadException) << n;
  }
}

}  // namespace
}  // namespace simulation
