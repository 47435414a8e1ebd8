#pragma once
// Makes every write that would grow a file fail (EFBIG) while it lives: the
// one way to make a write fail that holds for root too, where permission bits
// do not. The signal such a write raises is ignored meanwhile.

#include <signal.h>
#include <sys/resource.h>

namespace lc::test {

class NoFileGrowth {
 public:
  NoFileGrowth() {
    previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit none = previous_;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  ~NoFileGrowth() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    ::signal(SIGXFSZ, previousHandler_);
  }
  NoFileGrowth(const NoFileGrowth&) = delete;
  NoFileGrowth& operator=(const NoFileGrowth&) = delete;

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

}  // namespace lc::test
