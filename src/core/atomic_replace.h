#pragma once
// Replacing a small file whole: the new bytes go to a temporary beside it,
// reach the disc, and take the file's name by a rename, which the directory
// then records on the disc too. A reader sees the old bytes or the new ones,
// and a failure at any step leaves the old file as it was.
//
// The temporary is ".<file><mark><pid>-<random>", created exclusively and
// never through a link, so a name planted in advance cannot redirect the
// write. O_TMPFILE would leave nothing named after a kill, but not every
// file system has it, and a kill between linkat and rename would still
// leave a name; so each save instead removes the temporaries of saves
// killed earlier: those whose process is gone and, as a pid may have been
// reused since, any older than a minute. A save still running in another
// program keeps its own.

#include <sys/types.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lc {

// What a symbolic link in the file's place means.
enum class LinkPolicy {
  WriteThrough,  // the file it names (followed to the end) is replaced; the link stays
  ReplaceLink,   // the link itself is replaced by the file; what it named is untouched
};

struct ReplacePolicy {
  LinkPolicy links = LinkPolicy::ReplaceLink;
  const char* temporaryMark = "-";  // between the file's name and the pid in a temporary's name
  mode_t newFileMode = 0600;        // a first file's bits, less the umask; a replaced one keeps its own
  // Where the directory takes no new file (its permissions, a read-only
  // mount) but the old file is writable, the bytes are written over it in
  // place. That cannot be atomic; the new bytes go first and the file is
  // cut to their length only after, so it is never shorter than the old
  // content and, the new bytes being one whole line, its line end stops a
  // reader before any rest of the old one.
  bool writeInPlaceWhenDirectoryRefuses = false;
};

// The step that failed, for the caller to word.
enum class ReplaceStep {
  FollowLink,       // a link could not be read, or they loop
  CreateTemporary,  // the directory could not be opened or took no temporary, or its bits not be set
  Write,            // writing, or cutting the file in place
  Flush,            // fsync of the new bytes
  Close,
  Rename,
  FlushDirectory,
};

class ReplaceError : public std::runtime_error {
 public:
  ReplaceError(ReplaceStep step, int error);
  ReplaceStep step() const { return step_; }
  int error() const { return error_; }  // errno

 private:
  ReplaceStep step_;
  int error_;
};

// Replaces `file` by `bytes` under the policy; its directory must exist.
// Throws ReplaceError, having removed its own temporary.
void replaceFile(const std::filesystem::path& file, std::string_view bytes, const ReplacePolicy& policy);

}  // namespace lc
