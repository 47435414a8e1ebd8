// The windowed program as a user meets it, on a virtual X server of its own:
// keys typed with xdotool, the screen read back from xwd screenshots. The
// screen of 1280x1024 holds the frame twice enlarged with 32 black rows above
// and below; the screenshot is shrunk back to the 640x480 frame and read as
// text, so every check is on what the user would see.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "screen/bitmap.h"
#include "screen/text_grid.h"
#include "support/temp_dir.h"

extern char** environ;

namespace lc {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kRootWidth = 1280, kRootHeight = 1024;
constexpr int kScale = 2;
constexpr int kFrameTop = (kRootHeight - kScale * kScreenHeight) / 2;  // 32 black rows above and below

// Generous: the program and the X server share a loaded machine, and a
// sanitizer build is slow. A check ends as soon as what it waits for is seen.
constexpr auto kPatience = 60s;

const std::string kKeyLine = "F1-Altitude  F2-Date/Time  F3-Time Zone  F4-Simulation  F5-Moon Phases  Esc-Quit";
const std::string kSettings = "1,\"Bern\"\r\n";

bool onPath(const std::string& tool) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (!dir.empty() && access((fs::path(dir) / tool).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// The environment of this process with the given variables replaced or, for
// an empty value, removed.
std::vector<std::string> environmentWith(const std::vector<std::pair<std::string, std::string>>& changes) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const auto& [name, value] : changes) replaced = replaced || entry.rfind(name + "=", 0) == 0;
    if (!replaced) env.push_back(entry);
  }
  for (const auto& [name, value] : changes) {
    if (!value.empty()) env.push_back(name + "=" + value);
  }
  return env;
}

// The program's environment for a run: the display libraries keep some
// allocations to the end and are unloaded before a sanitizer build's leak
// check runs, so their leaks can be neither told apart from the program's nor
// suppressed by name. The leak check is therefore off here; the program's
// own code is leak-checked where it runs without a window.
std::vector<std::string> programEnvironment(std::vector<std::pair<std::string, std::string>> changes) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  changes.emplace_back("ASAN_OPTIONS", (asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0");
  return environmentWith(changes);
}

// A started program; one still running when the object goes is killed, so a
// failed test leaves nothing behind.
class Child {
 public:
  struct Options {
    fs::path directory = ".";
    fs::path out = "/dev/null";
    fs::path err = "/dev/null";
    int keepOpen = -1;  // a descriptor the program inherits
  };

  Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, const Options& options) {
    std::vector<char*> args, vars;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const auto& v : env) vars.push_back(const_cast<char*>(v.c_str()));
    args.push_back(nullptr);
    vars.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      const int in = open("/dev/null", O_RDONLY);
      const int out = open(options.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open(options.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || err < 0 || chdir(options.directory.c_str()) != 0) _exit(126);
      dup2(in, 0);
      dup2(out, 1);
      dup2(err, 2);
      for (int fd = 3; fd < 256; ++fd) {
        if (fd != options.keepOpen) close(fd);
      }
      execvpe(args[0], args.data(), vars.data());
      _exit(127);
    }
  }
  ~Child() {
    if (!finished_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool running() {
    if (!finished_) reap(WNOHANG);
    return !finished_;
  }
  // The exit status (128 + n for signal n), or nothing if the program is
  // still running after the timeout.
  std::optional<int> waitForExit(SteadyClock::duration timeout) {
    const auto until = SteadyClock::now() + timeout;
    while (running()) {
      if (SteadyClock::now() >= until) return std::nullopt;
      std::this_thread::sleep_for(20ms);
    }
    return status_;
  }
  void signal(int sig) const { kill(pid_, sig); }
  // The processes the program has started and not yet reaped.
  std::vector<pid_t> children() const {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid_) + "/task", error)) {
      std::istringstream list(test::readBytes(task.path() / "children"));
      for (pid_t child = 0; list >> child;) found.push_back(child);
    }
    return found;
  }

 private:
  void reap(int flags) {
    int raw = 0;
    if (waitpid(pid_, &raw, flags) == pid_) {
      finished_ = true;
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }
  }
  pid_t pid_ = -1;
  bool finished_ = false;
  int status_ = -1;
};

// The root window as 0xRRGGBB pixels, from the file xwd writes.
struct Screenshot {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;
  std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

std::optional<Screenshot> parseXwd(const std::string& file) {
  auto card = [&](std::size_t i) {
    const auto* b = reinterpret_cast<const unsigned char*>(file.data()) + 4 * i;
    return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
  };
  if (file.size() < 100) return std::nullopt;
  const std::uint32_t headerSize = card(0), format = card(2), width = card(4), height = card(5);
  const std::uint32_t byteOrder = card(7), bitsPerPixel = card(11), bytesPerLine = card(12);
  const std::uint32_t masks[3] = {card(14), card(15), card(16)};
  const std::uint32_t colours = card(19);
  const std::size_t bytesPerPixel = bitsPerPixel / 8;
  const std::size_t start = headerSize + 12u * colours;
  if (format != 2 || bytesPerPixel < 3 || bytesPerPixel > 4 || width * bytesPerPixel > bytesPerLine ||
      file.size() < start + std::size_t{bytesPerLine} * height) {
    return std::nullopt;  // not a true-colour image of whole lines
  }
  Screenshot shot;
  shot.width = static_cast<int>(width);
  shot.height = static_cast<int>(height);
  shot.rgb.resize(std::size_t{width} * height);
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      const auto* p =
          reinterpret_cast<const unsigned char*>(file.data()) + start + y * bytesPerLine + x * bytesPerPixel;
      std::uint32_t value = 0;
      for (std::size_t i = 0; i < bytesPerPixel; ++i) {
        const std::size_t shift = 8 * (byteOrder == 0 ? i : bytesPerPixel - 1 - i);
        value |= std::uint32_t{p[i]} << shift;
      }
      std::uint32_t rgb = 0;
      for (const std::uint32_t mask : masks) {
        const std::uint32_t channel = (value & mask) >> std::countr_zero(mask);
        rgb = rgb << 8 | (channel & 0xFF);
      }
      shot.rgb[y * width + x] = rgb;
    }
  }
  return shot;
}

// The frame shown on the screen, back at 640x480 with one palette index per
// colour seen (black is 0): what screenText reads. Empty, with the reason,
// when the screen is not the frame twice enlarged between black bars.
std::optional<Bitmap> frameOf(const Screenshot& shot, std::string& problem) {
  if (shot.width != kRootWidth || shot.height != kRootHeight) {
    problem = "the screen is " + std::to_string(shot.width) + "x" + std::to_string(shot.height);
    return std::nullopt;
  }
  for (int y = 0; y < kRootHeight; ++y) {
    if (y >= kFrameTop && y < kFrameTop + kScale * kScreenHeight) continue;
    for (int x = 0; x < kRootWidth; ++x) {
      if (shot.at(x, y) != 0) {
        problem = "a bar pixel is not black at " + std::to_string(x) + "," + std::to_string(y);
        return std::nullopt;
      }
    }
  }
  Bitmap frame;
  std::vector<std::uint32_t> seen{0};
  for (int fy = 0; fy < kScreenHeight; ++fy) {
    for (int fx = 0; fx < kScreenWidth; ++fx) {
      const int x = kScale * fx, y = kFrameTop + kScale * fy;
      const std::uint32_t c = shot.at(x, y);
      if (shot.at(x + 1, y) != c || shot.at(x, y + 1) != c || shot.at(x + 1, y + 1) != c) {
        problem = "frame pixel " + std::to_string(fx) + "," + std::to_string(fy) + " is not a 2x2 block";
        return std::nullopt;
      }
      auto index = std::find(seen.begin(), seen.end(), c) - seen.begin();
      if (index == static_cast<long>(seen.size())) {
        if (seen.size() == kPaletteSize) {
          problem = "more than 16 colours";
          return std::nullopt;
        }
        seen.push_back(c);
      }
      frame.set(fx, fy, static_cast<int>(index));
    }
  }
  return frame;
}

std::vector<std::string> rowsOf(const Bitmap& frame) {
  std::vector<std::string> rows;
  std::istringstream text(screenText(frame));
  for (std::string row; std::getline(text, row);) rows.push_back(row);
  return rows;
}

std::string trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A window of the X server: its name's line in `xwininfo -root -tree`.
struct WindowBox {
  int width = 0, height = 0, x = 0, y = 0;
  std::string id;
};

class WindowedProgram : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "xwd", "xwininfo"}) {
      if (!onPath(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    startServer();
  }

  // A server ended by a signal it can catch removes its socket and lock
  // files; a killed one leaves them in /tmp.
  void TearDown() override {
    program.reset();
    if (server) {
      server->signal(SIGTERM);
      server->waitForExit(kPatience);
    }
  }

  void startServer() {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string screen = std::to_string(kRootWidth) + "x" + std::to_string(kRootHeight) + "x24";
    Child::Options options;
    options.err = dir.path() / "xvfb.txt";
    options.keepOpen = fds[1];
    server.emplace(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                                            "-nolisten", "tcp", "-noreset"},
                   environmentWith({}), options);
    close(fds[1]);
    // The server writes its display number once it accepts clients. Without
    // -noreset it resets whenever its last client leaves, and drops a client
    // that connects meanwhile: the program starting just as a screenshot
    // tool disconnects would then find no display.
    std::string number;
    const auto until = SteadyClock::now() + kPatience;
    pollfd reader{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && SteadyClock::now() < until) {
      if (poll(&reader, 1, 100) <= 0) continue;
      char buffer[16];
      const ssize_t got = read(fds[0], buffer, sizeof buffer);
      if (got <= 0) break;
      number.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    ASSERT_NE(number.find('\n'), std::string::npos) << "Xvfb gave no display: " << test::readBytes(options.err);
    display = ":" + number.substr(0, number.find('\n'));
  }

  std::vector<std::string> xEnvironment() const {
    return programEnvironment({{"DISPLAY", display}, {"SDL_VIDEODRIVER", "x11"}, {"WAYLAND_DISPLAY", ""}});
  }

  void startProgram(bool withSettings = true, std::vector<std::string> arguments = {}) {
    if (withSettings) test::writeBytes(dir.path() / "MARELO.DAT", kSettings);
    Child::Options options;
    options.directory = dir.path();
    options.out = dir.path() / "stdout.txt";
    options.err = dir.path() / "stderr.txt";
    arguments.insert(arguments.begin(), LUNARCALC_PROGRAM);
    program.emplace(arguments, xEnvironment(), options);
  }

  // Runs an X tool to its end; its standard output, or nothing on failure.
  std::optional<std::string> tool(const std::vector<std::string>& argv) {
    Child::Options options;
    options.out = dir.path() / "tool.out";
    options.err = dir.path() / "tool.err";
    Child child(argv, xEnvironment(), options);
    const auto status = child.waitForExit(kPatience);
    if (status != 0) return std::nullopt;
    return test::readBytes(options.out);
  }

  void press(const std::vector<std::string>& keys) {
    std::vector<std::string> argv{"xdotool", "key", "--delay", "30"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    ASSERT_TRUE(tool(argv)) << "xdotool key failed";
  }
  void type(const std::string& text) { ASSERT_TRUE(tool({"xdotool", "type", "--delay", "30", text})); }

  std::optional<Screenshot> screenshot() {
    const auto file = tool({"xwd", "-root", "-silent"});
    if (!file) {
      problem = "xwd failed";
      return std::nullopt;
    }
    auto shot = parseXwd(*file);
    if (!shot) problem = "unreadable screenshot";
    return shot;
  }

  // Takes screenshots until one passes the check, while the program runs.
  // A screenshot can catch the window between two frames, so one that fails
  // is only ever followed by another.
  bool waitForScreen(const std::function<bool(const Screenshot&)>& check) {
    const auto until = SteadyClock::now() + kPatience;
    while (SteadyClock::now() < until) {
      if (!program->running()) {
        problem = "the program ended: " + errors();
        return false;
      }
      if (const auto shot = screenshot(); shot && check(*shot)) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  // The text rows of the first frame that passes the check, or nothing.
  std::optional<std::vector<std::string>> waitForRows(
      const std::function<bool(const std::vector<std::string>&)>& check) {
    std::vector<std::string> rows;
    const bool seen = waitForScreen([&](const Screenshot& shot) {
      const auto f = frameOf(shot, problem);
      if (!f) return false;
      rows = rowsOf(*f);
      if (check(rows)) return true;
      problem = "last screen:\n" + screenText(*f);
      return false;
    });
    if (!seen) return std::nullopt;
    return rows;
  }

  // The title fills the screen with its picture; any key then leads to the
  // main screen with its key line on the last row.
  void passTitle() {
    const bool title = waitForScreen([](const Screenshot& shot) {
      return std::count_if(shot.rgb.begin(), shot.rgb.end(), [](std::uint32_t p) { return p != 0; }) >
             kRootWidth * kRootHeight / 2;
    });
    ASSERT_TRUE(title) << "no title: " << problem;
    press({"space"});
    ASSERT_TRUE(waitForRows([](const auto& rows) { return rows[29] == kKeyLine; })) << "no main screen: " << problem;
  }

  std::vector<WindowBox> windowsNamedLunarcalc() {
    std::vector<WindowBox> found;
    const auto tree = tool({"xwininfo", "-root", "-tree"});
    if (!tree) return found;
    static const std::regex line(R"re((0x[0-9a-f]+) "lunarcalc":.*\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s)re");
    std::istringstream in(*tree);
    for (std::string l; std::getline(in, l);) {
      std::smatch m;
      if (std::regex_search(l, m, line)) {
        found.push_back({std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]), m[1]});
      }
    }
    return found;
  }
  std::optional<WindowBox> waitForWindow(const std::function<bool(const WindowBox&)>& check) {
    const auto until = SteadyClock::now() + kPatience;
    while (SteadyClock::now() < until && program->running()) {
      for (const WindowBox& w : windowsNamedLunarcalc()) {
        if (check(w)) return w;
      }
      std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
  }

  std::string output() const { return test::readBytes(dir.path() / "stdout.txt"); }
  std::string errors() const { return test::readBytes(dir.path() / "stderr.txt"); }

  test::TempDir dir;
  std::optional<Child> server;
  std::optional<Child> program;
  std::string display;
  std::string problem;  // why the last screenshot did not pass
};

TEST_F(WindowedProgram, Keys_leadFromTitleThroughPhaseListToAboutScreen) {
  startProgram();
  ASSERT_NO_FATAL_FAILURE(passTitle());

  press({"F5"});
  const auto phases = waitForRows([](const auto& rows) { return rows[11].starts_with("Next phases of the moon"); });
  ASSERT_TRUE(phases) << "no phase list: " << problem;
  // The list is complete by the time it is shown: the search runs within one
  // pass, and the screen is shown only between passes.
  static const std::regex result(R"(^  .{13}:  [A-Z][a-z]+ \d{1,2}, \d{4} +at \d{1,2}h *$)");
  for (int row = 14; row <= 25; ++row) {
    EXPECT_TRUE(std::regex_match((*phases)[static_cast<std::size_t>(row - 1)], result))
        << "row " << row << ": " << (*phases)[static_cast<std::size_t>(row - 1)];
  }

  press({"Escape"});
  const std::string separator = repeated("\u2500", 80);
  const auto about = waitForRows([&](const auto& rows) { return rows[1] == separator; });
  ASSERT_TRUE(about) << "no about screen: " << problem;
  EXPECT_EQ(trimmed((*about)[29]), "");
  EXPECT_EQ(program->waitForExit(kPatience), 0) << errors();
  // The about screen's name line is also the first line written out.
  const std::string out = output();
  EXPECT_EQ(out.substr(0, out.find('\n')), trimmed((*about)[0]));
}

// Typed characters count once each, with their shift; keys without a
// character do nothing in a field but Backspace; Alt+Enter is the window's.
TEST_F(WindowedProgram, TypedKeys_reachInputFieldOnceEach) {
  startProgram();
  ASSERT_NO_FATAL_FAILURE(passTitle());
  press({"F2"});
  ASSERT_TRUE(waitForRows([](const auto& rows) { return rows[11].starts_with("Time and date"); })) << problem;

  type("a~");
  press({"Tab", "Left", "Up", "Home", "End", "Insert", "Delete", "Prior", "Next", "Shift_L", "Control_L"});
  type("b");
  press({"BackSpace"});
  type("c");
  press({"alt+Return"});
  press({"alt+Return"});  // and back: both switches are the window's, neither is an Enter
  const auto field = waitForRows([](const auto& rows) { return rows[13].starts_with("  Date: a~c\u25A0 "); });
  EXPECT_TRUE(field) << "the field does not show a~c: " << problem;

  press({"Escape"});
  ASSERT_TRUE(waitForRows([](const auto& rows) { return !rows[11].starts_with("Time and date"); })) << problem;
  press({"Escape"});
  EXPECT_EQ(program->waitForExit(kPatience), 0) << errors();
}

struct SwitchCase {
  const char* name;
  const char* key;
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class WindowedProgramSwitch : public WindowedProgram, public testing::WithParamInterface<SwitchCase> {};

// The screen of 1280x1024 takes the frame twice in a window.
TEST_P(WindowedProgramSwitch, Key_switchesBetweenFullScreenAndDoubledWindow) {
  startProgram();
  ASSERT_NO_FATAL_FAILURE(passTitle());
  auto fullScreen = [](const WindowBox& b) {
    return b.x == 0 && b.y == 0 && b.width == kRootWidth && b.height == kRootHeight;
  };
  auto doubled = [](const WindowBox& b) { return b.width == 2 * kScreenWidth && b.height == 2 * kScreenHeight; };
  ASSERT_TRUE(waitForWindow(fullScreen)) << "not full screen at start";

  press({GetParam().key});
  EXPECT_TRUE(waitForWindow(doubled)) << "no 1280x960 window";
  EXPECT_TRUE(waitForRows([](const auto& rows) { return rows[29] == kKeyLine; })) << "frame lost: " << problem;

  press({GetParam().key});
  EXPECT_TRUE(waitForWindow(fullScreen)) << "not full screen again";
  EXPECT_TRUE(waitForRows([](const auto& rows) { return rows[29] == kKeyLine; })) << "frame lost: " << problem;

  press({"Escape"});
  EXPECT_EQ(program->waitForExit(kPatience), 0) << errors();
}

INSTANTIATE_TEST_SUITE_P(Keys, WindowedProgramSwitch,
                         testing::Values(SwitchCase{"AltEnter", "alt+Return"}, SwitchCase{"F11", "F11"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowedProgram, WindowOption_startsInTheDoubledWindowAndAltEnterFillsTheScreen) {
  startProgram(true, {"--window"});
  ASSERT_NO_FATAL_FAILURE(passTitle());
  ASSERT_TRUE(waitForWindow([](const WindowBox& b) {
    return b.width == 2 * kScreenWidth && b.height == 2 * kScreenHeight;
  })) << "no 1280x960 window at start";

  press({"alt+Return"});
  EXPECT_TRUE(waitForWindow([](const WindowBox& b) {
    return b.x == 0 && b.y == 0 && b.width == kRootWidth && b.height == kRootHeight;
  })) << "not full screen after Alt+Enter";

  press({"Escape"});
  EXPECT_EQ(program->waitForExit(kPatience), 0) << errors();
}

struct QuitCase {
  const char* name;
  int signal;
  bool inDialog;  // waiting for a key in the F2 dialog rather than running the loop
};

void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

class WindowedProgramQuit : public WindowedProgram, public testing::WithParamInterface<QuitCase> {};

TEST_P(WindowedProgramQuit, Signal_endsProgramAtOnceWithStatusZero) {
  startProgram();
  ASSERT_NO_FATAL_FAILURE(passTitle());
  if (GetParam().inDialog) {
    press({"F2"});
    ASSERT_TRUE(waitForRows([](const auto& rows) { return rows[11].starts_with("Time and date"); })) << problem;
  }
  program->signal(GetParam().signal);
  EXPECT_EQ(program->waitForExit(kPatience), 0) << errors();
  EXPECT_EQ(output(), "") << "no about screen after a signal";
}

INSTANTIATE_TEST_SUITE_P(Signals, WindowedProgramQuit,
                         testing::Values(QuitCase{"TermInMainLoop", SIGTERM, false},
                                         QuitCase{"InterruptInMainLoop", SIGINT, false},
                                         QuitCase{"TermWhileWaitingForKey", SIGTERM, true},
                                         QuitCase{"InterruptWhileWaitingForKey", SIGINT, true},
                                         QuitCase{"HangUpInMainLoop", SIGHUP, false},
                                         QuitCase{"QuitWhileWaitingForKey", SIGQUIT, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowedProgram, MissingSettings_reportsInMessageBoxUntilKey) {
  startProgram(false);
  const auto box = waitForWindow([](const WindowBox&) { return true; });
  ASSERT_TRUE(box) << "no message box: " << errors();
  EXPECT_LT(box->width, kRootWidth) << "a full-screen window opened before the report";
  EXPECT_LT(box->height, kRootHeight);
  EXPECT_NE(errors().find("File not found"), std::string::npos) << errors();
  EXPECT_NE(errors().find("Hit any key to return to system"), std::string::npos) << errors();
  EXPECT_TRUE(program->running()) << "the report did not wait for its key";

  ASSERT_TRUE(tool({"xdotool", "windowfocus", box->id, "key", "Return"}));
  EXPECT_EQ(program->waitForExit(kPatience), 1);
  EXPECT_EQ(output(), "");
}

// The processes below pid, children first, then theirs.
std::vector<pid_t> descendantsOf(pid_t pid) {
  std::vector<pid_t> found;
  std::vector<pid_t> parents{pid};
  for (std::size_t next = 0; next < parents.size(); ++next) {
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(parents[next]) + "/task", error)) {
      std::istringstream list(test::readBytes(task.path() / "children"));
      for (pid_t child = 0; list >> child;) {
        found.push_back(child);
        parents.push_back(child);
      }
    }
  }
  return found;
}

// Alive and not a zombie waiting for whoever adopted it.
bool runningProcess(pid_t pid) {
  const std::string stat = test::readBytes("/proc/" + std::to_string(pid) + "/stat");
  const auto state = stat.rfind(')');
  return state != std::string::npos && state + 2 < stat.size() && stat[state + 2] != 'Z';
}

// How many processes have the file open: a reader of the program's output
// sees its end only when none has.
int holdersOf(const fs::path& file) {
  int holders = 0;
  std::error_code error;
  for (const auto& process : fs::directory_iterator("/proc", error)) {
    std::error_code fdError;
    for (const auto& fd : fs::directory_iterator(process.path() / "fd", fdError)) {
      std::error_code linkError;
      if (fs::read_symlink(fd.path(), linkError) == file) {
        ++holders;
        break;
      }
    }
  }
  return holders;
}

struct BoxEnd {
  const char* name;
  int signal;
  bool toBox;  // sent to the process showing the box rather than to the program
  int status;  // the program's exit status, 128 + n for death by signal n
};

void PrintTo(const BoxEnd& c, std::ostream* os) { *os << c.name; }

// The box stays up until its key. However the program or the box's process
// ends meanwhile, the box goes with it, no process of it is left, and
// nothing holds the program's output open.
class WindowedProgramBoxEnd : public WindowedProgram, public testing::WithParamInterface<BoxEnd> {};

TEST_P(WindowedProgramBoxEnd, End_takesTheBoxAndAllItsProcessesDown) {
  const BoxEnd& c = GetParam();
  startProgram(false);
  ASSERT_TRUE(waitForWindow([](const WindowBox&) { return true; })) << "no message box: " << errors();
  const std::vector<pid_t> children = program->children();
  ASSERT_FALSE(children.empty()) << "no process shows the box";
  std::vector<pid_t> box = children;
  for (pid_t child : children) {
    const std::vector<pid_t> below = descendantsOf(child);
    box.insert(box.end(), below.begin(), below.end());
  }
  if (c.toBox) {
    kill(children.front(), c.signal);
  } else {
    program->signal(c.signal);
  }
  EXPECT_EQ(program->waitForExit(kPatience), c.status) << errors();
  const auto until = SteadyClock::now() + kPatience;
  const auto alive = [&] { return std::count_if(box.begin(), box.end(), runningProcess); };
  while (alive() > 0 && SteadyClock::now() < until) std::this_thread::sleep_for(20ms);
  EXPECT_EQ(alive(), 0) << "a process of the box outlived " << (c.toBox ? "its own" : "the program");
  const fs::path out = dir.path() / "stdout.txt", err = dir.path() / "stderr.txt";
  while ((holdersOf(out) > 0 || holdersOf(err) > 0) && SteadyClock::now() < until) std::this_thread::sleep_for(20ms);
  EXPECT_EQ(holdersOf(out), 0) << "standard output is still held open";
  EXPECT_EQ(holdersOf(err), 0) << "standard error is still held open";
  // The server drops the window once it sees the client's connection close.
  while (!windowsNamedLunarcalc().empty() && SteadyClock::now() < until) std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(windowsNamedLunarcalc().empty()) << "the box is still on the screen";
}

INSTANTIATE_TEST_SUITE_P(Ends, WindowedProgramBoxEnd,
                         testing::Values(BoxEnd{"Term", SIGTERM, false, 1}, BoxEnd{"Interrupt", SIGINT, false, 1},
                                         BoxEnd{"HangUp", SIGHUP, false, 1}, BoxEnd{"Quit", SIGQUIT, false, 1},
                                         BoxEnd{"Kill", SIGKILL, false, 128 + SIGKILL},
                                         BoxEnd{"User1", SIGUSR1, false, 128 + SIGUSR1},
                                         BoxEnd{"Alarm", SIGALRM, false, 128 + SIGALRM},
                                         BoxEnd{"BoxProcessKilled", SIGKILL, true, 1},
                                         BoxEnd{"BoxProcessTerminated", SIGTERM, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NoDisplayCase {
  const char* name;
  bool withSettings;
  const char* videoDriver;  // SDL_VIDEODRIVER, or "" for none
  std::vector<std::string> reported;  // texts standard error must hold
};

void PrintTo(const NoDisplayCase& c, std::ostream* os) { *os << c.name; }

class ProgramWithoutDisplay : public testing::TestWithParam<NoDisplayCase> {};

// With no display to show a window or a box and no terminal to read a key
// from, the program says why on standard error and ends instead of hanging.
TEST_P(ProgramWithoutDisplay, Start_reportsAndEndsWithStatusOne) {
  test::TempDir dir;
  if (GetParam().withSettings) test::writeBytes(dir.path() / "MARELO.DAT", kSettings);
  Child::Options options;
  options.directory = dir.path();
  options.out = dir.path() / "stdout.txt";
  options.err = dir.path() / "stderr.txt";
  Child program({LUNARCALC_PROGRAM},
                programEnvironment({{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", GetParam().videoDriver}}),
                options);
  EXPECT_EQ(program.waitForExit(kPatience), 1);
  const std::string err = test::readBytes(options.err);
  for (const std::string& text : GetParam().reported) EXPECT_NE(err.find(text), std::string::npos) << err;
  EXPECT_EQ(test::readBytes(options.out), "");
}

INSTANTIATE_TEST_SUITE_P(
    Starts, ProgramWithoutDisplay,
    testing::Values(NoDisplayCase{"MissingSettings", false, "x11",
                                  {"File not found", "MARELO.DAT", "Hit any key to return to system"}},
                    NoDisplayCase{"MissingSettingsNoDriverNamed", false, "",
                                  {"File not found", "MARELO.DAT", "Hit any key to return to system"}},
                    NoDisplayCase{"WindowCannotOpen", true, "x11", {"cannot open the window"}},
                    // Not the offscreen or a console driver, which would show nothing.
                    NoDisplayCase{"NoDriverNamed", true, "",
                                  {"cannot open the window: no display; set DISPLAY or run the headless runner\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc
