#include "sdl/sdl_fatal_report.h"

#include <SDL.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <iostream>
#include <iterator>

#include "sdl/sdl_window.h"

namespace lc {

namespace {

// The box's one button stands for the key; Enter and Esc press it too.
bool showMessageBoxHere(const std::string& report) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  const SDL_MessageBoxButtonData button{
      SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_ERROR, nullptr, "lunarcalc", report.c_str(), 1, &button, nullptr};
  int pressed = 0;
  const bool shown = SDL_ShowMessageBox(&box, &pressed) == 0;
  SDL_Quit();
  return shown;
}

// The signals that end the program while its box is up, taking the box
// down: those a user or a session sends to end a program.
constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// The process showing the box; the signal handlers end it with us.
volatile sig_atomic_t boxProcess = 0;

// The box's library shows it from a process it forks in turn: the whole
// process group of the box goes.
void endWithBox(int) {
  if (boxProcess > 0) kill(-static_cast<pid_t>(boxProcess), SIGKILL);
  _exit(1);
}

// In the box's process: the program ended (the kernel's signal at its end)
// or an ending signal came. Its group is the box's process and what the
// library forked, which the kernel would otherwise hand to init with the
// box still up and the program's output still open.
void endBoxGroup(int) {
  kill(0, SIGKILL);
  _exit(1);
}

void handleEndingSignals(void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
    sigaction(kEndingSignals[i], &action, previous ? &previous[i] : nullptr);
}

// Runs in the child: a process group of its own, ended whole when the
// program ends however it ends.
[[noreturn]] void runBoxProcess(pid_t parent, const sigset_t& unblocked, const std::string& report) {
  setpgid(0, 0);  // a group of its own, with whatever the library forks
  handleEndingSignals(endBoxGroup, nullptr);
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) endBoxGroup(0);  // the program ended before the line above
  sigprocmask(SIG_SETMASK, &unblocked, nullptr);
  _exit(showMessageBoxHere(report) ? 0 : 1);
}

// Waits for the box's process to end and, before it is reaped (so that its
// number cannot pass to another group meanwhile), ends what is left of its
// group: a box process killed from outside leaves the library's process,
// and the box, behind. True when the box was shown and answered.
bool awaitBoxProcess(pid_t child) {
  siginfo_t info{};
  int ended = 0;
  do {
    ended = waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT);
  } while (ended < 0 && errno == EINTR);
  kill(-child, SIGKILL);
  int status = 0;
  pid_t waited = 0;
  do {
    waited = waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  return ended == 0 && waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The box is shown by a child process whose group goes whenever the program
// or the child ends, however it ends, so no box stays on the screen without
// its program; a SIGTERM, SIGINT, SIGHUP or SIGQUIT meanwhile takes the box
// down and ends us with status 1.
bool showMessageBox(const std::string& report) {
  if (!displayNamed()) return false;  // SDL would try drivers that show nothing
  struct sigaction previousActions[std::size(kEndingSignals)] = {};
  sigset_t blocked, previous;
  sigemptyset(&blocked);
  for (const int signal : kEndingSignals) sigaddset(&blocked, signal);
  // Held back until the child's number is known to the handler.
  sigprocmask(SIG_BLOCK, &blocked, &previous);
  handleEndingSignals(endWithBox, previousActions);
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child == 0) runBoxProcess(parent, previous, report);
  bool shown = false;
  if (child > 0) {
    setpgid(child, child);  // either side may run first
    boxProcess = child;
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    shown = awaitBoxProcess(child);
    sigprocmask(SIG_BLOCK, &blocked, nullptr);
    boxProcess = 0;
  }
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) sigaction(kEndingSignals[i], &previousActions[i], nullptr);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return shown;
}

// One key, without waiting for Enter when the terminal allows it.
void waitForTerminalKey() {
  termios saved{};
  const bool raw = tcgetattr(STDIN_FILENO, &saved) == 0;
  if (raw) {
    termios single = saved;
    single.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    single.c_cc[VMIN] = 1;
    single.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &single);
  }
  char key = 0;
  [[maybe_unused]] const ssize_t got = read(STDIN_FILENO, &key, 1);
  if (raw) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

}  // namespace

void showFatalReport(const std::string& report) {
  std::cerr << report << std::endl;
  if (showMessageBox(report)) return;
  if (isatty(STDIN_FILENO)) waitForTerminalKey();
}

void showWindowFailure(const std::string& line) {
  std::cerr << line << std::endl;
  showMessageBox(line);
}

}  // namespace lc
