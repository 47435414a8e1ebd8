// Replacing a small file whole under each link policy: what a link in its
// place becomes, the permission bits, the temporaries of killed saves, and
// the in-place write where the directory takes no new file.

#include "core/atomic_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/stray_files.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace lc {
namespace {

namespace fs = std::filesystem;

ReplacePolicy policyWith(LinkPolicy links, bool inPlace = false) {
  ReplacePolicy policy;
  policy.links = links;
  policy.temporaryMark = ".save-";
  policy.writeInPlaceWhenDirectoryRefuses = inPlace;
  return policy;
}

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

unsigned modeOf(const fs::path& file) {
  struct stat status {};
  EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
  return status.st_mode & 07777;
}

class AtomicReplace : public testing::Test {
 protected:
  test::TempDir dir;
  fs::path file = dir.path() / "state";
};

struct LinkCase {
  const char* what;
  LinkPolicy links;
  bool linkStays;
  const char* targetAfter;
};

TEST_F(AtomicReplace, ReplaceFile_treatsALinkByItsPolicy) {
  const LinkCase cases[] = {
      {"write through", LinkPolicy::WriteThrough, true, "new\n"},
      {"replace the link", LinkPolicy::ReplaceLink, false, "old\n"},
  };
  for (const LinkCase& c : cases) {
    const fs::path target = dir.path() / "elsewhere";
    test::writeBytes(target, "old\n");
    fs::remove(file);
    fs::create_symlink("elsewhere", file);  // relative: from the link's own directory
    replaceFile(file, "new\n", policyWith(c.links));
    EXPECT_EQ(fs::is_symlink(file), c.linkStays) << c.what;
    EXPECT_EQ(test::readBytes(target), c.targetAfter) << c.what;
    EXPECT_EQ(test::readBytes(file), "new\n") << c.what;
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"elsewhere", "state"})) << c.what;
  }
}

TEST_F(AtomicReplace, ReplaceFile_keepsThePermissionBitsOfTheFileItReplaces) {
  for (const LinkPolicy links : {LinkPolicy::WriteThrough, LinkPolicy::ReplaceLink}) {
    for (const fs::perms mode : {fs::perms(0644), fs::perms(0600), fs::perms(0640), fs::perms(0444)}) {
      test::writeBytes(file, "old\n");
      fs::permissions(file, mode);
      replaceFile(file, "new\n", policyWith(links));
      EXPECT_EQ(modeOf(file), static_cast<unsigned>(mode)) << std::oct << static_cast<unsigned>(mode);
      EXPECT_EQ(test::readBytes(file), "new\n");
    }
  }
}

TEST_F(AtomicReplace, ReplaceFile_firstFileTakesThePolicysModeLessTheUmask) {
  ReplacePolicy policy = policyWith(LinkPolicy::ReplaceLink);
  policy.newFileMode = 0640;
  const mode_t before = ::umask(027);
  replaceFile(file, "new\n", policy);
  ::umask(before);
  EXPECT_EQ(modeOf(file), 0640u & ~027u);
}

TEST_F(AtomicReplace, ReplaceFile_removesTemporariesOfSavesThatDied) {
  const std::string dead = std::to_string(test::endedPid());
  const std::string live = std::to_string(::getppid());
  const test::StrayFile strays[] = {
      {".state.save-" + dead + "-k3j5l6m7n8p9", false, true},   // its save was killed
      {".state.save-" + live + "-q1w2e3r4t5y6", false, false},  // a save under way elsewhere
      {".state.save-" + live + "-a1s2d3f4g5h6", true, true},    // too old to be a save: the pid was reused
      {".state.save-XY12ab", true, true},                       // no pid, and old
      {".state.save-XY12cd", false, false},                     // no pid, but new
      {".other.save-" + dead + "-k3j5l6m7n8p9", false, false},  // another file's
  };
  test::expectSaveRemoves(dir.path(), strays, [this] { replaceFile(file, "new\n", policyWith(LinkPolicy::ReplaceLink)); });
}

struct InPlaceCase {
  const char* what;
  bool inPlace;
  const char* after;
  bool fails;
};

// Writing over the old file where the directory takes no new one: the rest
// of a longer old content is cut off; without the policy nothing changes.
TEST_F(AtomicReplace, ReplaceFile_readOnlyDirectoryWritesInPlaceOnlyWhenThePolicySays) {
  const InPlaceCase cases[] = {
      {"in place", true, "7\r\n", false},
      {"refused", false, "a much longer line than the new one\r\n", true},
  };
  for (const InPlaceCase& c : cases) {
    fs::permissions(dir.path(), fs::perms::owner_all);
    test::writeBytes(file, "a much longer line than the new one\r\n");
    test::handToUnprivileged(file);
    test::handToUnprivileged(dir.path());
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EXIT(
        {
          test::dropRoot();
          try {
            replaceFile(file, "7\r\n", policyWith(LinkPolicy::WriteThrough, c.inPlace));
            std::exit(0);
          } catch (const ReplaceError& e) {
            std::exit(e.step() == ReplaceStep::CreateTemporary && e.error() == EACCES ? 1 : 2);
          }
        },
        ::testing::ExitedWithCode(c.fails ? 1 : 0), "")
        << c.what;
    EXPECT_EQ(test::readBytes(file), c.after) << c.what;
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"state"}) << c.what;
  }
}

TEST_F(AtomicReplace, ReplaceFile_failedRenameLeavesTheOldStateAndNoTemporary) {
  fs::create_directory(file);  // a directory where the file goes: the rename fails
  try {
    replaceFile(file, "new\n", policyWith(LinkPolicy::ReplaceLink));
    FAIL() << "replaced a directory";
  } catch (const ReplaceError& e) {
    EXPECT_EQ(e.step(), ReplaceStep::Rename) << e.what();
  }
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"state"});
}

}  // namespace
}  // namespace lc
