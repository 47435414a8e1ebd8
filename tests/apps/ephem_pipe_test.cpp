// The planner writing into a pipe: what a slow search finds reaches the
// reader while the search goes on, not when a block fills or the run ends.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace lc {
namespace {

// The Sun rising to 11.59 degrees over a polar feature: about three times a
// century, searched from 0100 to 3002 on the analytical ephemeris, which
// takes tens of seconds and makes under 64 KiB of output.
constexpr const char* kSlowSearch[] = {"events",    "--from",   "0100-01-01T00:00", "--to",   "3002-12-31T00:00",
                                       "--feature", "80,0",     "--altitude",       "11.59",  "--zone",
                                       "0"};

// The run's last line, on standard error once the output is complete.
constexpr const char* kEndOfRun = "lunarcalc-ephem: the ephemeris data files cover";

// Runs the planner on the slow search with its standard output and error
// into one pipe, reads until `marker` arrives and then whatever else is
// there already; the program is then ended. Returns what was read.
std::string readUntil(const char* format, const std::string& marker) {
  int fds[2];
  if (pipe(fds) != 0) ADD_FAILURE() << "pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    const char* argv[32] = {LUNARCALC_EPHEM};
    int n = 1;
    for (const char* a : kSlowSearch) argv[n++] = a;
    argv[n++] = "--format";
    argv[n++] = format;
    argv[n] = nullptr;
    execv(LUNARCALC_EPHEM, const_cast<char* const*>(argv));
    _exit(127);
  }
  close(fds[1]);
  std::string text;
  char buffer[4096];
  ssize_t got = 0;
  while (text.find(marker) == std::string::npos && (got = read(fds[0], buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<std::size_t>(got));
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  while ((got = read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(fds[0]);
  return text;
}

TEST(EphemPipe, SlowSearch_reachesTheReaderWhileItRuns) {
  struct Case {
    const char* format;
    const char* marker;  // what the first event brings
  };
  const Case cases[] = {{"csv", "\r\n10-23-0101,"}, {"json", "\"date\":\"10-23-0101\""}, {"ics", "END:VEVENT"}};
  for (const Case& c : cases) {
    const std::string text = readUntil(c.format, c.marker);
    EXPECT_NE(text.find(c.marker), std::string::npos) << c.format << ": " << text;
    EXPECT_EQ(text.find(kEndOfRun), std::string::npos) << c.format << ": the first event came with the end:\n" << text;
  }
}

}  // namespace
}  // namespace lc
