/*
 * Runs atomic file writes against a real folder under /tmp and checks what a finished, failed,
 * refused or killed write leaves there. The fixture gives each test its own folder; tests compare
 * the folder's listing as well as the file's content, so a stray temporary shows up just as wrong
 * bytes do. Failures come in through the beforeStep hook, which is called ahead of a named step
 * and here throws, ends the process or blocks. Forked children stand in for other writers, because
 * whether a temporary may be removed depends on the process that made it.
 */
#include "base/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace base {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so the pattern has to be a writable array, not a
    // pointer to a literal.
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
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    // Directory iteration has no fixed order; sorting lets a whole listing be compared with one
    // EXPECT_EQ.
    std::sort(names.begin(), names.end());
    return names;
  }
  // The name of a temporary of `file` that `writer` made, or "".
  std::string TemporaryOf(const std::string& file, pid_t writer) {
    // The closing dash keeps one pid from matching a longer one: the prefix for writer 12 does not
    // fit "save.bin.tmp-123-1".
    const std::string prefix = file + ".tmp-" + std::to_string(writer) + "-";
    for (const std::string& name : Names()) {
      if (name.starts_with(prefix)) return name;
    }
    return "";
  }
  // Runs a forked writer of `file` that dies just before its rename (its temporary left
  // behind) and is reaped, so its pid no longer runs; returns that pid.
  static pid_t KilledWriter(const fs::path& file) {
    const pid_t child = ::fork();
    if (child == 0) {
      AtomicWriteOptions options;
      options.beforeStep = [](AtomicWriteStep s) {
        // _exit ends the child without unwinding the stack, so no destructor or handler of the
        // writer gets to remove the temporary.
        if (s == AtomicWriteStep::Rename) ::_exit(9);
      };
      WriteFileAtomically(file, std::string_view("lost"), options);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
  }
  fs::path dir_;
};

TEST_F(AtomicFileTest, WritesReplacesAndSetsTheModeExactly) {
  const fs::path file = dir_ / "a.json";
  const auto mode = [&] {
    // stat also reports the file type in st_mode; the mask 0777 leaves the permission bits alone.
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0);
    return info.st_mode & 0777;
  };
  // Owner-only unless asked otherwise, whatever the umask lets through.
  const mode_t umask = ::umask(0);
  // With a umask of 0 nothing is filtered out, so 0600 can come only from the writer itself.
  WriteFileAtomically(file, std::string_view("one"));
  ::umask(umask);
  EXPECT_EQ(mode(), 0600u);
  AtomicWriteOptions shared;
  shared.permissions = 0644;
  // This write runs under the restored umask and replaces a 0600 file, so the result must follow
  // the option and not the mode of the old file.
  WriteFileAtomically(file, std::string_view("two"), shared);
  EXPECT_EQ(Read(file), "two");
  EXPECT_EQ(mode(), 0644u);
  EXPECT_EQ(Others("a.json"), 0);
}

TEST_F(AtomicFileTest, AFailureAtAnyStepBeforeTheRenameLeavesTheOldFileWhole) {
  const fs::path file = dir_ / "save.bin";
  WriteFileAtomically(file, std::string_view("old"));
  // The hook fires ahead of each step, so even a failure at Rename comes before the new content
  // takes the name.
  for (AtomicWriteStep failing : {AtomicWriteStep::CreateTemporary, AtomicWriteStep::Write,
                                  AtomicWriteStep::Sync, AtomicWriteStep::Rename}) {
    SCOPED_TRACE(AtomicWriteStepName(failing));
    AtomicWriteOptions options;
    options.beforeStep = [failing](AtomicWriteStep s) {
      if (s == failing) throw AtomicWriteError(s, "injected");
    };
    EXPECT_THROW(WriteFileAtomically(file, std::string_view("new"), options), AtomicWriteError);
    EXPECT_EQ(Read(file), "old");
    // An exception, unlike a killed process, leaves the writer able to clean up, so no temporary
    // may remain. That also gives the next round an empty start.
    EXPECT_EQ(Others("save.bin"), 0);
  }
}

// A writer that must not replace (a key's first creator) makes the file only while the name is
// free; a file already there, whatever it holds, stays.
TEST_F(AtomicFileTest, AWriteThatMustNotReplaceKeepsTheFileThatIsThere) {
  const fs::path file = dir_ / "made.key";
  AtomicWriteOptions onlyNew;
  onlyNew.replace = false;
  WriteFileAtomically(file, std::string_view("first"), onlyNew);
  EXPECT_EQ(Read(file), "first");
  // A plain EXPECT_THROW would not give access to the step and the error code, which are what this
  // test is about.
  try {
    WriteFileAtomically(file, std::string_view("second"), onlyNew);
    ADD_FAILURE() << "the file was replaced";
  } catch (const AtomicWriteError& e) {
    // The clash is reported for the step that publishes the file, with EEXIST as its code. By then
    // the temporary has been made, which is why the folder is checked for leftovers below.
    EXPECT_EQ(e.step(), AtomicWriteStep::Rename);
    EXPECT_EQ(e.code(), EEXIST);
  }
  EXPECT_EQ(Read(file), "first");
  EXPECT_EQ(Others("made.key"), 0);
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
  // WEXITSTATUS has a meaning only after a normal exit. Status 9 then proves that the child
  // stopped in the hook, as a completed write would have ended with 0.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 9);
  EXPECT_EQ(Read(file), "old");
}

TEST_F(AtomicFileTest, TheNextWriteRemovesTheTemporariesOfDeadWritersOnly) {
  const fs::path file = dir_ / "save.bin";
  WriteFileAtomically(file, std::string_view("old"));
  // Each killed writer leaves its temporary; each next writer removes the one before.
  pid_t lastKilled = 0;
  // The count stays at 1 through three killed writers: each removes its predecessor's temporary
  // before it reaches Rename and leaves its own.
  for (int i = 0; i < 3; ++i) {
    lastKilled = KilledWriter(file);
    EXPECT_EQ(Others("save.bin"), 1);
  }
  const std::string killedTemp = TemporaryOf("save.bin", lastKilled);
  EXPECT_FALSE(killedTemp.empty());
  // A dead writer of a different file. Writes to save.bin must leave its temporary alone, although
  // its pid is gone too.
  const pid_t deadPid = KilledWriter(dir_ / "other.bin");
  const std::string otherTemp = TemporaryOf("other.bin", deadPid);
  ASSERT_FALSE(otherTemp.empty());

  // A live writer in another process, stopped mid-write until the pipe closes.
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  const pid_t live = ::fork();
  ASSERT_GE(live, 0);
  if (live == 0) {
    ::close(gate[1]);
    AtomicWriteOptions options;
    options.beforeStep = [&](AtomicWriteStep s) {
      char c;
      // The read blocks until the parent closes its write end, then returns at end of file. The
      // child must have closed its own copy of that end first, or the end of file would never
      // come. The odd (void)! discards a result that the compiler may insist on.
      if (s == AtomicWriteStep::Sync) (void)!::read(gate[0], &c, 1);
    };
    WriteFileAtomically(file, std::string_view("live"), options);
    ::_exit(0);
  }
  ::close(gate[0]);
  std::string liveTemp;
  // Polls at 1 ms intervals, for roughly 10 seconds at least, until the child's temporary appears;
  // a child that never gets there fails the test instead of hanging it.
  for (int i = 0; i < 10000 && liveTemp.empty(); ++i) {
    ::usleep(1000);
    liveTemp = TemporaryOf("save.bin", live);
  }
  ASSERT_FALSE(liveTemp.empty());

  // A dead pid whose file is still locked: a writer this process cannot see (another pid
  // namespace). And names that are not a temporary of save.bin.
  const std::string locked = "save.bin.tmp-" + std::to_string(deadPid) + "-7";
  // Opened after the fork, so the live child holds no copy of this descriptor and closing it here
  // is enough to release the lock.
  const int lockedFd = ::open((dir_ / locked).c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(lockedFd, 0);
  // flock belongs to the open file, not to the process, so a second open of the same name meets
  // this lock even from within this process.
  ASSERT_EQ(::flock(lockedFd, LOCK_EX), 0);
  // Each name breaks the pattern in one way: a pid that is not a number, no part after the pid,
  // something after the last number, and another file's name in front.
  const std::vector<std::string> strangers = {"save.bin.tmp-x-1",
                                              "save.bin.tmp-" + std::to_string(deadPid),
                                              "save.bin.tmp-" + std::to_string(deadPid) + "-1.bak",
                                              "save.bin2.tmp-" + std::to_string(deadPid) + "-1"};
  for (const std::string& name : strangers) WriteFileAtomically(dir_ / name, std::string_view(""));

  WriteFileAtomically(file, std::string_view("new"));
  EXPECT_EQ(Read(file), "new");
  std::vector<std::string> expected = strangers;
  // The last killed writer's temporary is absent from this list: of all the names present, it
  // alone must go.
  expected.insert(expected.end(), {otherTemp, "save.bin", liveTemp, locked});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(), expected);

  // The live writer was not disturbed: its rename lands.
  ::close(gate[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(live, &status, 0), live);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Both writes succeed and the later rename wins, so "live" replaces "new".
  EXPECT_EQ(Read(file), "live");
  ::close(lockedFd);
  // The count is 1 because the live writer's temporary has been renamed away and the four
  // strangers still do not match.
  EXPECT_EQ(RemoveStaleTemporaries(file), 1) << "unlocked, it is stale";
  EXPECT_EQ(RemoveStaleTemporaries(dir_ / "other.bin"), 1);
}

TEST_F(AtomicFileTest, SetAsideKeepsEveryDamagedCopy) {
  const fs::path file = dir_ / "prefs.json";
  for (const char* text : {"one", "two", "three"}) {
    WriteFileAtomically(file, std::string_view(text));
    // Setting aside frees the original name, so the next round writes a new file instead of
    // replacing one.
    ASSERT_TRUE(SetAside(file, ".damaged").has_value());
  }
  // The first copy takes the plain suffix and later ones count from 2, so the oldest keeps its
  // name and none is overwritten.
  EXPECT_EQ(Read(dir_ / "prefs.json.damaged"), "one");
  EXPECT_EQ(Read(dir_ / "prefs.json.damaged.2"), "two");
  EXPECT_EQ(Read(dir_ / "prefs.json.damaged.3"), "three");
  EXPECT_FALSE(fs::exists(file));
  std::string error;
  // The file is already gone, so there is nothing to move; the call reports this through its
  // result and names the file in the error.
  EXPECT_FALSE(SetAside(file, ".damaged", &error).has_value());
  EXPECT_NE(error.find("prefs.json"), std::string::npos);
}

TEST_F(AtomicFileTest, OwnerOnlyFoldersIgnoreTheUmask) {
  const mode_t umask = ::umask(0);
  EXPECT_TRUE(CreateOwnerOnlyDirectories(dir_ / "a" / "b"));
  ::umask(0777);
  // A umask of 0777 would strip every permission from a plain mkdir, so 0700 on "c" shows that the
  // mode is set regardless. The parents exist by now, which must not count as a failure.
  EXPECT_TRUE(CreateOwnerOnlyDirectories(dir_ / "a" / "b" / "c"));
  ::umask(umask);
  for (const fs::path& folder : {dir_ / "a", dir_ / "a" / "b", dir_ / "a" / "b" / "c"}) {
    SCOPED_TRACE(folder.string());
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  }
  WriteFileAtomically(dir_ / "file", std::string_view(""));
  std::string error;
  // A regular file in the middle of the path cannot hold a folder, which forces the failure.
  EXPECT_FALSE(CreateOwnerOnlyDirectories(dir_ / "file" / "x", &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(AtomicFileTest, AReadFailureSaysWhetherTheContentIsAtFault) {
  WriteFileAtomically(dir_ / "big", std::string(100, 'x'));
  ReadFailure failure{};
  EXPECT_FALSE(ReadFileLimited(dir_ / "none", 100, nullptr, &failure));
  EXPECT_EQ(failure, ReadFailure::Missing);
  EXPECT_FALSE(ReadFileLimited(dir_ / "big", 99, nullptr, &failure));
  EXPECT_EQ(failure, ReadFailure::TooLarge);
  EXPECT_FALSE(ReadFileLimited(dir_, 100, nullptr, &failure));
  EXPECT_EQ(failure, ReadFailure::NotRegularFile);

  // Out of descriptors: the file is fine, the read is not.
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  const int spare = ::dup(0);
  ASSERT_GE(spare, 0);
  rlimit low = limit;
  // The soft limit is one more than the highest number allowed. If spare is 5, numbers 0 to 4 are
  // in use and a limit of 5 leaves none free.
  low.rlim_cur = static_cast<rlim_t>(spare);  // the lowest free descriptor is taken: no more
  ::close(spare);
  std::vector<int> filler;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  // Takes up whatever is still free and stops at the first dup that fails.
  for (int fd; (fd = ::dup(1)) >= 0;) filler.push_back(fd);
  std::string error;
  // The result is kept and checked after the limit is restored, since anything else that needs a
  // descriptor would fail until then.
  const bool read = ReadFileLimited(dir_ / "big", 100, &error, &failure).has_value();
  for (int fd : filler) ::close(fd);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
  EXPECT_FALSE(read);
  EXPECT_EQ(failure, ReadFailure::Io);
  EXPECT_NE(error.find("Too many open files"), std::string::npos) << error;
}

TEST_F(AtomicFileTest, ReportsFailuresAndBoundsReads) {
  std::string error;
  const std::string text = "abc";
  // The parent folder does not exist. The Try form returns false where the plain form throws, and
  // the message carries the path.
  EXPECT_FALSE(TryWriteFileAtomically(dir_ / "missing" / "x",
                                      {reinterpret_cast<const uint8_t*>(text.data()), text.size()},
                                      {}, &error));
  EXPECT_NE(error.find("missing"), std::string::npos);

  WriteFileAtomically(dir_ / "big", std::string(100, 'x'));
  // The limit is inclusive: 100 bytes pass a limit of 100 and fail one of 99.
  EXPECT_TRUE(ReadFileLimited(dir_ / "big", 100).has_value());
  EXPECT_FALSE(ReadFileLimited(dir_ / "big", 99, &error).has_value());
  EXPECT_NE(error.find("larger than 99"), std::string::npos);
  EXPECT_FALSE(ReadFileLimited(dir_, 100, &error).has_value());
  EXPECT_FALSE(ReadFileLimited(dir_ / "none", 100).has_value());
}

}  // namespace
}  // namespace base
