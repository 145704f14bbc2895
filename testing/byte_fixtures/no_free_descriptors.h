#pragma once

// While it lives, the process can open no file (EMFILE): a read that fails through no fault of
// the file, for the tests of what a store does when a file cannot be read.
//
//   {
//     NoFreeDescriptors exhausted;
//     EXPECT_FALSE(store.Load().has_value());   // the file is there, it just cannot be opened
//   }

#include <sys/resource.h>
#include <unistd.h>

#include <vector>

namespace testing_support {

class NoFreeDescriptors {
 public:
  NoFreeDescriptors() {
    ::getrlimit(RLIMIT_NOFILE, &limit_);
    const int lowest = ::dup(0);
    rlimit low = limit_;
    low.rlim_cur = static_cast<rlim_t>(lowest);
    ::close(lowest);
    ::setrlimit(RLIMIT_NOFILE, &low);
    for (int fd; (fd = ::dup(1)) >= 0;) taken_.push_back(fd);
  }
  ~NoFreeDescriptors() {
    for (int fd : taken_) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &limit_);
  }
  NoFreeDescriptors(const NoFreeDescriptors&) = delete;
  NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;

 private:
  rlimit limit_{};
  std::vector<int> taken_;
};

}  // namespace testing_support
