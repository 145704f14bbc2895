/*
 * Checks the table-driven record format from both ends: it compares written bytes with bytes
 * spelled out by hand, and reads hand-made older or damaged bytes back through the same table. A
 * small record with a nested unversioned one supplies the tables, and two helpers build the byte
 * strings. The last test compares the printed layout of both tables with literal text, so changes
 * to a field's name, type, order or versions show up there.
 */
#include "simulation/core/save_field.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "simulation/core/save_field_codecs.h"

namespace simulation {
namespace {

using Bytes = std::vector<uint8_t>;

// A record with a nested list of unversioned items, one field each gated by a version.
struct Item {
  int32_t Value = 0;
  // The default is -1, not 0, so a field that was never read can be told from a stored zero.
  int32_t Extra = -1;  // from version 2
};

struct Box {
  std::string Label;
  std::vector<Item> Items;
  std::optional<int32_t> Limit;  // from version 2
  bool Legacy = false;           // version 1 only
  // Owning pointers make the record move-only, so reading has to work without copying it.
  std::vector<std::unique_ptr<Item>> Owned;
};

// With HasVersion false, Extra is gated by the enclosing record's version. Stored alone, an item
// would use its MaxVersion of 1 and leave Extra out.
constexpr auto kItemTable =
    SaveTable<Item>({"item", "", 1, 1, false}, {
                                                   Field<&Item::Value, IntCodec>("Value"),
                                                   Field<&Item::Extra, IntCodec>("Extra", 2),
                                               });

// The 4 is the smallest stored item: version 1 holds just the int32 Value, while version 2 takes 8
// bytes. A larger minimum could refuse valid version 1 records.
constexpr auto kBoxTable = SaveTable<Box>(
    {"box", "deposits.box", 1, 2},
    {
        Field<&Box::Label, TextCodec>("Label"),
        Field<&Box::Items, CountedCodec<TableCodec<kItemTable>, 4>>("Items"),
        Field<&Box::Limit, PresentCodec<IntCodec>>("Limit", 2),
        Field<&Box::Legacy, BoolCodec>("Legacy", 1, 1),
        Field<&Box::Owned, CountedCodec<OwnedCodec<TableCodec<kItemTable>>>>("Owned"),
    });

Bytes Written(const Box& box) {
  BinaryWriter writer;
  WriteSaveRecord(writer, box, kBoxTable);
  return writer.TakeBytes();
}

// Built apart from the table, so a test can state versions the record writer never emits, such as
// 1 or 3.
Bytes Header(int32_t version) {
  BinaryWriter writer;
  writer.WriteString("deposits.box");
  writer.WriteInt32(version);
  return writer.TakeBytes();
}

TEST(SaveFieldTest, NestedRecordsWithoutAVersionFollowTheirEnclosingRecord) {
  Box box;
  box.Label = "a";
  box.Items = {{7, 8}};
  box.Limit = 5;
  box.Legacy = true;  // not in version 2: not written
  box.Owned.push_back(std::make_unique<Item>(Item{9, 10}));
  Bytes expected = Header(2);
  // In order: label length and text, item count 1, Value 7, Extra 8, Limit's presence flag and 5,
  // owned count 1, then 9 and 10. Integers are stored low byte first.
  for (const uint8_t b : Bytes{1, 'a', 1, 0, 0, 0, 7, 0, 0, 0, 8, 0,  0, 0, 1, 5,
                               0, 0,   0, 1, 0, 0, 0, 9, 0, 0, 0, 10, 0, 0, 0}) {
    expected.push_back(b);
  }
  EXPECT_EQ(Written(box), expected);

  // Version 1 holds Legacy and neither Extra nor Limit, in the items too: those keep defaults.
  Bytes v1 = Header(1);
  // After Value 7 comes Legacy's single byte 1, with no presence flag for Limit, then the owned
  // count and 9.
  for (const uint8_t b : Bytes{1, 'b', 1, 0, 0, 0, 7, 0, 0, 0, 1, 1, 0, 0, 0, 9, 0, 0, 0}) {
    v1.push_back(b);
  }
  BinaryReader reader(v1);
  const Box back = ReadSaveRecord(reader, kBoxTable);
  // Leftover bytes would mean that a version gate skipped something the record holds.
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(back.Label, "b");
  ASSERT_EQ(back.Items.size(), 1u);
  EXPECT_EQ(back.Items[0].Value, 7);
  EXPECT_EQ(back.Items[0].Extra, -1);
  EXPECT_EQ(back.Limit, std::nullopt);
  EXPECT_TRUE(back.Legacy);
  ASSERT_EQ(back.Owned.size(), 1u);
  EXPECT_EQ(back.Owned[0]->Value, 9);
  EXPECT_EQ(back.Owned[0]->Extra, -1);
}

TEST(SaveFieldTest, RefusesDamageBeforeReadingOn) {
  struct Case {
    const char* name;
    Bytes bytes;
    const char* message;
  };
  BinaryWriter other;
  other.WriteString("deposits.bag\x01");
  const Case cases[] = {
      {"another header", other.TakeBytes(),
       "not a box record: the header is \"deposits.bag\\x01\", expected \"deposits.box\""},
      {"a later version", Header(3), "box version 3 not in 1..2"},
      // Two items of four bytes at least cannot fit in the four bytes left.
      {"a count beyond the bytes left",
       [] {
         Bytes b = Header(2);
         // The leading 0 is an empty label, and the next four bytes are the item count 2.
         for (const uint8_t x : Bytes{0, 2, 0, 0, 0, 1, 2, 3, 4}) b.push_back(x);
         return b;
       }(),
       "element count 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BinaryReader reader(c.bytes);
    try {
      (void)ReadSaveRecord(reader, kBoxTable);
      // Without this, a record that was wrongly accepted would pass unnoticed.
      ADD_FAILURE() << "read a damaged record";
    } catch (const BinaryReadException& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }

  // The null is refused while writing, since the stored form has no flag for a missing owned item.
  Box box;
  box.Owned.push_back(nullptr);
  EXPECT_THROW(Written(box), std::invalid_argument);
}

TEST(SaveFieldTest, PrintsTheLayoutOfEachTable) {
  // Owned prints like Items because the owning codec reports its inner type, and the minimum
  // element size is not printed either.
  EXPECT_EQ(
      SaveRecordLayouts(kBoxTable, kItemTable),
      "box: header \"deposits.box\", version 2 (reads 1..2)\n"
      "  Label                         text                                            1..\n"
      "  Items                         counted<item>                                   1..\n"
      "  Limit                         present<int32>                                  2..\n"
      "  Legacy                        bool                                            1..1\n"
      "  Owned                         counted<item>                                   1..\n"
      "\n"
      "item: no header, no version of its own\n"
      "  Value                         int32                                           1..\n"
      "  Extra                         int32                                           2..\n");
}

}  // namespace
}  // namespace simulation
