// The planner's command line read into a request and nothing more: each
// line of the input is one argument after the program's name. A bad
// argument ends in its one line and status 2; any other exception, or a
// status other than 0 and 2, is a fault. Nothing is resolved or run, so no
// file is read. One reader serves every input: its options are built once,
// as building them costs several times a parse.
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "ephem_command_line.h"
#include "ephem_program.h"

namespace {

class Discard : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// More arguments than any command takes.
constexpr std::size_t kMostArguments = 40;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args = {"lunarcalc-ephem"};
  while (!input.empty() && args.size() <= kMostArguments) {
    const std::size_t end = input.find('\n');
    args.emplace_back(input.substr(0, end));
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  }
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  static lc::CommandLineReader reader;
  Discard discard;
  std::ostream sink(&discard);
  const int status = lc::exitStatusOf(sink, [&] { reader.read(static_cast<int>(argv.size()), argv.data()); });
  if (status != 0 && status != 2) std::abort();
  return 0;
}
