#pragma once

// Golden text files: a test prints something every change of which must be deliberate (the
// stored layouts of the records) and compares it with a file committed under a testdata/
// folder.
//
//   const std::string mismatch = testing_support::GoldenFileMismatch(
//       "simulation/campaign/testdata/record_layouts.txt", printed);
//   EXPECT_TRUE(mismatch.empty()) << mismatch;
//
// With DEPOSITS_UPDATE_GOLDEN=1 in the environment the file is rewritten with the printed text
// instead, and the comparison holds: run the test so after a deliberate change, then review
// and commit the file's diff. A relative path is below the source tree's root
// (testing/source_tree).

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

// The variable that turns comparing into rewriting, and its value that does.
inline constexpr const char* kUpdateGoldenVariable = "DEPOSITS_UPDATE_GOLDEN";
inline constexpr std::string_view kUpdateGoldenValue = "1";

// Empty when the file holds exactly the text (or was just rewritten with it); else a message
// naming the file, the first line that differs on each side and how to update the file.
// Throws std::runtime_error when rewriting fails.
std::string GoldenFileMismatch(const std::filesystem::path& file, std::string_view text);

}  // namespace testing_support
