// The program with its window: the front end is built around the screen,
// the program runs until Esc or until the window is closed.

#include <exception>
#include <iostream>
#include <string_view>

#include "ui/app_state.h"
#include "ui/main_loop.h"
#include "core/clock.h"
#include "core/fatal_error.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "ui/services.h"
#include "sdl/sdl_display.h"
#include "sdl/sdl_fatal_report.h"
#include "sdl/sdl_keys.h"
#include "sdl/sdl_window.h"

namespace {

enum class Option { Window, Help, Version };

struct OptionName {
  std::string_view name;
  Option option;
  std::string_view help;
};

constexpr OptionName kOptions[] = {
    {"--window", Option::Window, "start in a window instead of full screen (Alt+Enter switches)"},
    {"--help", Option::Help, "print this help and exit"},
    {"--version", Option::Version, "print the version and exit"},
};

void printUsage() {
  std::cout << "Usage: lunarcalc [OPTION]...\n"
               "The Moon for observing: the Julian date, the selenographic colongitude, the\n"
               "illuminated fraction and the phase at the computer's clock or at an instant\n"
               "typed in. The clock is the system's UTC plus the time zone set with F3.\n"
               "\n"
               "Keys: F1 altitude of a feature, F2 date and time, F3 time zone and place,\n"
               "F4 simulation, F5 moon phases, Esc quit; Alt+Enter switches between full\n"
               "screen and a window.\n"
               "\n"
               "The settings (time zone and place) are read from and written to MARELO.DAT\n"
               "in the working directory.\n"
               "\n"
               "Options:\n";
  for (const OptionName& o : kOptions) {
    std::cout << "  " << o.name << std::string(12 - o.name.size(), ' ') << o.help << '\n';
  }
}

// Everything of the window lives in here, so that it is gone (and the
// screen given back) before a fatal error is reported.
void runWindowed(bool fullScreen) {
  lc::Screen screen;
  lc::SdlWindow window(screen.bitmap, lc::SdlWindow::Options{.fullScreen = fullScreen});
  lc::SdlKeys keys(window);
  lc::SdlDisplay display(window, keys);
  lc::Keyboard keyboard(keys);
  lc::AppState state;
  // The clock follows the settings' zone as read from the file and as F3
  // changes it.
  lc::SystemClock clock(state.timeZone);
  lc::Services io{screen, keyboard, clock, display};
  lc::runProgram(state, io, std::cout);
}

}  // namespace

int main(int argc, char** argv) {
  bool fullScreen = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const OptionName* known = nullptr;
    for (const OptionName& o : kOptions) {
      if (o.name == arg) known = &o;
    }
    if (!known) {
      std::cerr << "lunarcalc: unknown option " << arg << " (--help lists the options)\n";
      return 2;
    }
    switch (known->option) {
      case Option::Window:
        fullScreen = false;
        break;
      case Option::Help:
        printUsage();
        return 0;
      case Option::Version:
        std::cout << "lunarcalc " LUNARCALC_VERSION "\n";
        return 0;
    }
  }
  try {
    runWindowed(fullScreen);
    return 0;
  } catch (const lc::QuitRequest&) {
    return 0;
  } catch (const lc::FatalError& error) {
    lc::showFatalReport(error.report());
    return 1;
  } catch (const lc::WindowError& error) {
    lc::showWindowFailure(error.what());
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "lunarcalc: " << error.what() << std::endl;
    return 1;
  }
}
