/*
 * Checks that an archived value reads back equal, and that a short or wrong mark, broken JSON,
 * deep nesting or excess size each yield nothing.
 */
#include "platform/phone/value_archive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::phone {
namespace {

Bytes ArchiveB(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(ValueArchiveTest, RoundTripsValuesAndRefusesOtherBytes) {
  for (const Value& v : {Value{{"username", "u1"}, {"age", "0"}}, Value("text"), Value(12),
                         Value::array({1, "a", nullptr}), Value{{"nested", {{"k", 1.5}}}}}) {
    SCOPED_TRACE(v.dump());
    const Bytes archived = ArchiveValue(v);
    EXPECT_EQ(std::string(archived.begin(), archived.begin() + 4), "PKA1");
    EXPECT_EQ(UnarchiveValue(archived), v);
  }
  // The last two entries are well-formed JSON behind a good mark, so only the limits can refuse
  // them; the final one exceeds kMaxArchiveBytes by its two quotes.
  const std::vector<Bytes> bad = {
      {},
      ArchiveB("PKA"),
      ArchiveB("PKA2{}"),
      ArchiveB("{\"a\":1}"),
      ArchiveB("PKA1{\"a\":"),
      ArchiveB("PKA1" + std::string(100, '[') + std::string(100, ']')),
      ArchiveB("PKA1\"" + std::string(kMaxArchiveBytes, 'x') + "\""),
  };
  for (const auto& b : bad) EXPECT_FALSE(UnarchiveValue(b)) << b.size();
}

}  // namespace
}  // namespace platform::phone
