#pragma once

// While it lives, no file of the process can grow (RLIMIT_FSIZE 0, the signal it raises
// ignored): every write of a byte to a file fails (EFBIG) as it would on a full disk, after the
// file was created. Writes to pipes and terminals go on, so the test's own output is not lost
// unless it goes to a file.
//
//   {
//     NoRoomOnDisk full;
//     EXPECT_FALSE(SaveManager::SaveSaveGame(game, "a"));   // the old file stays as it was
//   }

#include <signal.h>
#include <sys/resource.h>

namespace testing_support {

class NoRoomOnDisk {
 public:
  NoRoomOnDisk() {
    ::getrlimit(RLIMIT_FSIZE, &limit_);
    previous_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit none = limit_;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  ~NoRoomOnDisk() {
    ::setrlimit(RLIMIT_FSIZE, &limit_);
    ::signal(SIGXFSZ, previous_);
  }
  NoRoomOnDisk(const NoRoomOnDisk&) = delete;
  NoRoomOnDisk& operator=(const NoRoomOnDisk&) = delete;

 private:
  rlimit limit_{};
  sighandler_t previous_ = SIG_DFL;
};

}  // namespace testing_support
