#include "headless/screen_files.h"

#include <fstream>

#include "screen/png_writer.h"
#include "screen/text_grid.h"

namespace lc {

void writeScreenPng(const Bitmap& bitmap, const std::filesystem::path& file) {
  if (!writePng(bitmap, file)) throw ScreenFileError("cannot write " + file.string());
}

void writeScreenText(const Bitmap& bitmap, const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary);
  out << screenText(bitmap);
  out.close();
  if (!out) throw ScreenFileError("cannot write " + file.string());
}

}  // namespace lc
