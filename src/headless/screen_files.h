#pragma once
// The screen saved as files: the picture as PNG, the text grid as UTF-8.

#include <filesystem>
#include <stdexcept>

#include "screen/bitmap.h"

namespace lc {

struct ScreenFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Each throws ScreenFileError naming the file when it cannot be written.
void writeScreenPng(const Bitmap& bitmap, const std::filesystem::path& file);
void writeScreenText(const Bitmap& bitmap, const std::filesystem::path& file);

}  // namespace lc
