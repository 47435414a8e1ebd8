#include "sdl/sdl_fatal_report.h"

#include <SDL.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include <iostream>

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

// The process showing the box; the signal handlers end it with us.
volatile sig_atomic_t boxProcess = 0;

// The box's library shows it from a process it forks in turn: the whole
// process group of the box goes.
void endWithBox(int) {
  if (boxProcess > 0) kill(-static_cast<pid_t>(boxProcess), SIGKILL);
  _exit(1);
}

// The box is shown by a child process that the kernel kills when we end
// however we end, so no box stays on the screen without its program; a
// SIGTERM or SIGINT meanwhile takes the box down and ends us with status 1.
bool showMessageBox(const std::string& report) {
  if (!displayNamed()) return false;  // SDL would try drivers that show nothing
  struct sigaction ending {};
  ending.sa_handler = endWithBox;
  sigemptyset(&ending.sa_mask);
  struct sigaction oldTerm {}, oldInt {};
  sigset_t blocked, previous;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  sigaddset(&blocked, SIGINT);
  // Held back until the child's number is known to the handler.
  sigprocmask(SIG_BLOCK, &blocked, &previous);
  sigaction(SIGTERM, &ending, &oldTerm);
  sigaction(SIGINT, &ending, &oldInt);
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);  // a group of its own, with whatever the library forks
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);  // the parent ended before the line above
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    _exit(showMessageBoxHere(report) ? 0 : 1);
  }
  bool shown = false;
  if (child > 0) {
    setpgid(child, child);  // either side may run first
    boxProcess = child;
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    int status = 0;
    pid_t waited = 0;
    do {
      waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    shown = waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    sigprocmask(SIG_BLOCK, &blocked, nullptr);
    boxProcess = 0;
  }
  sigaction(SIGTERM, &oldTerm, nullptr);
  sigaction(SIGINT, &oldInt, nullptr);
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
