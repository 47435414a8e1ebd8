// The icons icongen draws at build time, read back as the desktop reads them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/png_reader.h"

namespace lc {
namespace {

struct Pixel {
  int r, g, b;
};

Pixel pixelAt(const RgbImage& image, int x, int y) {
  const std::size_t at = image.offset(x, y);
  return {image.rgb[at], image.rgb[at + 1], image.rgb[at + 2]};
}

class Icons : public testing::TestWithParam<int> {};

TEST_P(Icons, Icon_isSquareWithALitGibbousDiscOnBlack) {
  const int size = GetParam();
  const std::filesystem::path file =
      std::filesystem::path(LUNARCALC_ICON_DIR) / ("lunarcalc-" + std::to_string(size) + ".png");
  std::string error;
  const auto image = readPng(file, &error);
  ASSERT_TRUE(image.has_value()) << file << ": " << error;
  ASSERT_EQ(image->width, size);
  ASSERT_EQ(image->height, size);

  const int c = size / 2;
  // The disc fills the square but for a margin; the limbs lie near its edges.
  const int nearLimb = size * 2 / 5;
  const Pixel centre = pixelAt(*image, c, c);
  const Pixel right = pixelAt(*image, c + nearLimb, c);
  const Pixel left = pixelAt(*image, c - nearLimb, c);
  for (const Pixel lit : {centre, right}) {
    EXPECT_EQ(lit.r, 255);
    EXPECT_EQ(lit.g, 255);
    EXPECT_EQ(lit.b, 255);
  }
  // Waxing gibbous: the unlit sliver at the left limb is the disc's dark grey.
  EXPECT_EQ(left.r, 85);
  EXPECT_EQ(left.g, 85);
  EXPECT_EQ(left.b, 85);
  for (const Pixel corner : {pixelAt(*image, 0, 0), pixelAt(*image, size - 1, 0), pixelAt(*image, 0, size - 1),
                             pixelAt(*image, size - 1, size - 1)}) {
    EXPECT_EQ(corner.r + corner.g + corner.b, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Icons, testing::Values(48, 128, 256),
                         [](const testing::TestParamInfo<int>& info) { return "px" + std::to_string(info.param); });

}  // namespace
}  // namespace lc
