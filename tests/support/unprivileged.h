#pragma once
// Permission bits do not stop root, and the tests may well run as root (CI
// does). A check that a read-only directory is respected therefore runs its
// work in a child process that first gives up root for the unprivileged
// "nobody" account, and hands that account the directory beforehand.

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace lc::test {

inline constexpr uid_t kNobodyId = 65534;

// Gives the directory to the account the work will run as: nobody under
// root, else the caller keeps it.
inline void handToUnprivileged(const std::filesystem::path& dir) {
  if (::geteuid() != 0) return;
  if (::chown(dir.c_str(), kNobodyId, kNobodyId) != 0) throw std::runtime_error("cannot hand over " + dir.string());
}

// In a child process only: ends root there for good; aborts when it cannot,
// so that a check never passes with root's rights.
inline void dropRoot() {
  if (::geteuid() != 0) return;
  if (::setgroups(0, nullptr) != 0 || ::setgid(kNobodyId) != 0 || ::setuid(kNobodyId) != 0) std::abort();
}

}  // namespace lc::test
