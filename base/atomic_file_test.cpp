#include "base/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace base {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/atomic_file_test.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Read(const fs::path& p) { return ReadTextFileLimited(p, 1 << 20).value_or("<none>"); }
  // Everything in the folder but the named file: leftovers of a failed write.
  int Others(const std::string& keep) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir_)) n += e.path().filename() != keep;
    return n;
  }
  fs::path dir_;
};

TEST_F(AtomicFileTest, WritesReplacesAndSetsTheModeExactly) {
  const fs::path file = dir_ / "a.json";
  WriteFileAtomically(file, std::string_view("one"));
  AtomicWriteOptions ownerOnly;
  ownerOnly.permissions = 0600;
  WriteFileAtomically(file, std::string_view("two"), ownerOnly);
  EXPECT_EQ(Read(file), "two");
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(Others("a.json"), 0);
}

TEST_F(AtomicFileTest, AFailureAtAnyStepBeforeTheRenameLeavesTheOldFileWhole) {
  const fs::path file = dir_ / "save.bin";
  WriteFileAtomically(file, std::string_view("old"));
  for (AtomicWriteStep failing : {AtomicWriteStep::CreateTemporary, AtomicWriteStep::Write,
                                  AtomicWriteStep::Sync, AtomicWriteStep::Rename}) {
    SCOPED_TRACE(AtomicWriteStepName(failing));
    AtomicWriteOptions options;
    options.beforeStep = [failing](AtomicWriteStep s) {
      if (s == failing) throw AtomicWriteError(s, "injected");
    };
    EXPECT_THROW(WriteFileAtomically(file, std::string_view("new"), options), AtomicWriteError);
    EXPECT_EQ(Read(file), "old");
    EXPECT_EQ(Others("save.bin"), 0);
  }
}

TEST_F(AtomicFileTest, AWriterKilledMidWriteLeavesTheOldFile) {
  const fs::path file = dir_ / "save.bin";
  WriteFileAtomically(file, std::string_view("old"));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    AtomicWriteOptions options;
    options.beforeStep = [](AtomicWriteStep s) {
      if (s == AtomicWriteStep::Rename) ::_exit(9);  // dies with the new bytes flushed, unrenamed
    };
    WriteFileAtomically(file, std::string_view("new"), options);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 9);
  EXPECT_EQ(Read(file), "old");
}

TEST_F(AtomicFileTest, ReportsFailuresAndBoundsReads) {
  std::string error;
  const std::string text = "abc";
  EXPECT_FALSE(TryWriteFileAtomically(dir_ / "missing" / "x",
                                      {reinterpret_cast<const uint8_t*>(text.data()), text.size()},
                                      {}, &error));
  EXPECT_NE(error.find("missing"), std::string::npos);

  WriteFileAtomically(dir_ / "big", std::string(100, 'x'));
  EXPECT_TRUE(ReadFileLimited(dir_ / "big", 100).has_value());
  EXPECT_FALSE(ReadFileLimited(dir_ / "big", 99, &error).has_value());
  EXPECT_NE(error.find("larger than 99"), std::string::npos);
  EXPECT_FALSE(ReadFileLimited(dir_, 100, &error).has_value());
  EXPECT_FALSE(ReadFileLimited(dir_ / "none", 100).has_value());
}

}  // namespace
}  // namespace base
