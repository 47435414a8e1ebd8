/*
 * Pictures are written as PNG files, read back and compared as eight-bit colours, so the palette
 * scaling, the file layout and the reader are checked together. The fixture fills a full-screen
 * bitmap with a changed palette and supplies a temporary directory for the files. The golden-image
 * tests use the same bitmap: they compare it with a stored PNG and check the message given on a
 * mismatch. Those comparisons can leave a candidate picture in the working directory, outside the
 * temporary one, so the tests remove it themselves.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "screen/bitmap.h"
#include "support/png_reader.h"
#include "screen/png_writer.h"
#include "support/temp_dir.h"
#include "support/golden_image.h"

namespace lc {
namespace {

// Multiples of 21 scale exactly, 21 to 85 and 42 to 170, and the ends must reach 0 and 255. The
// other values depend on the rounding.
TEST(PngWriter, EightBitLevel_scalesSixBitsRoundingToTheNearest) {
  struct Case {
    int six, eight;
  };
  // v * 255 / 63: 1 -> 4.05, 11 -> 44.52, 32 -> 129.52, 48 -> 194.29, 62 -> 250.95. A bit copy
  // ((v << 2) | (v >> 4)) would give 44 for 11 and 195 for 48.
  for (const Case c : {Case{0, 0}, Case{1, 4}, Case{11, 45}, Case{21, 85}, Case{32, 130}, Case{42, 170}, Case{48, 194},
                       Case{62, 251}, Case{63, 255}}) {
    EXPECT_EQ(eightBitLevel(static_cast<std::uint8_t>(c.six)), c.eight) << c.six;
  }
}

// The constructor runs before each test, so a test may change pixels or palette entries without
// affecting the others.
class PngFiles : public testing::Test {
 protected:
  PngFiles() {
    // Every index somewhere, in a palette with changed entries.
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) bitmap.set(x, y, (x / 40 + y / 30) % kPaletteSize);
    }
    // Breaks the regular pattern in the very last pixel and gives it an index whose default colour
    // is left unchanged; the read-back test checks this corner.
    bitmap.set(639, 479, 9);
    bitmap.setPaletteEntry(1, Rgb6{0, 0, 0});
    // The three levels differ, so channels written in the wrong order show up as a wrong colour.
    bitmap.setPaletteEntry(5, Rgb6{63, 1, 62});
    bitmap.setPaletteEntry(10, Rgb6{11, 11, 11});
  }
  std::filesystem::path file(const char* name) const { return dir.path() / name; }

  Bitmap bitmap;
  test::TempDir dir;
};

TEST_F(PngFiles, WriteThenRead_givesTheScreenInItsPalette) {
  ASSERT_TRUE(writePng(bitmap, file("screen.png")));
  const auto back = readPng(file("screen.png"));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, 640);
  EXPECT_EQ(back->height, 480);
  EXPECT_TRUE(*back == rgbImageOf(bitmap));
  // Three bytes belong to each pixel, red first, so blue is at offset + 2. Level 21 becomes 85 and
  // level 63 becomes 255.
  const std::size_t corner = back->offset(639, 479);
  EXPECT_EQ(back->rgb[corner], 85);  // default 9 is (21, 21, 63)
  EXPECT_EQ(back->rgb[corner + 2], 255);
}

TEST_F(PngFiles, WrittenFile_isIndexedAtFourBitsAPixel) {
  ASSERT_TRUE(writePng(bitmap, file("screen.png")));
  const std::string bytes = test::readBytes(file("screen.png"));
  ASSERT_GT(bytes.size(), 26u);
  // A PNG starts with an 8-byte signature and the 4-byte length of its first chunk, so the chunk
  // type is at 12. Width and height take bytes 16 to 23, which puts the bit depth at 24 and the
  // colour type at 25.
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  EXPECT_EQ(bytes[24], 4);  // bit depth
  EXPECT_EQ(bytes[25], 3);  // colour type: palette
}

TEST_F(PngFiles, Failures_areReportedNotThrown) {
  EXPECT_FALSE(writePng(bitmap, file("no/such/dir/screen.png")));
  std::string error;
  EXPECT_FALSE(readPng(file("missing.png"), &error).has_value());
  EXPECT_NE(error, "");
  test::writeBytes(file("text.png"), "not a picture");
  EXPECT_FALSE(readPng(file("text.png")).has_value());
}

// At four bits a pixel a row of three takes one and a half bytes, and PNG starts each row on a new
// byte. An odd width therefore shows whether the second row is lined up correctly.
TEST_F(PngFiles, WriteIndexedPng_anySize_readsBackPixelByPixel) {
  // Three columns by two rows: each pixel its own index.
  const std::vector<std::uint8_t> pixels{0, 5, 15, 10, 1, 9};
  std::array<Rgb6, kPaletteSize> palette = defaultPalette();
  palette[5] = Rgb6{63, 1, 62};
  ASSERT_TRUE(writeIndexedPng(3, 2, pixels, palette, file("small.png")));
  const auto back = readPng(file("small.png"));
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->width, 3);
  ASSERT_EQ(back->height, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      // Pixels are stored row by row from the top: (1, 1) is element 3 * 1 + 1 = 4, which holds
      // index 1.
      const Rgb6 entry = palette[pixels[static_cast<std::size_t>(3 * y + x)]];
      const std::size_t at = back->offset(x, y);
      EXPECT_EQ(back->rgb[at], eightBitLevel(entry.r)) << x << "," << y;
      EXPECT_EQ(back->rgb[at + 1], eightBitLevel(entry.g)) << x << "," << y;
      EXPECT_EQ(back->rgb[at + 2], eightBitLevel(entry.b)) << x << "," << y;
    }
  }
}

TEST_F(PngFiles, WriteIndexedPng_pixelsNotMatchingTheSize_areRefused) {
  // A 3 x 2 picture needs six pixels, and five are given. The 0 x 0 picture has a matching count
  // of zero and is still refused. A refusal must come before the file is created.
  const std::vector<std::uint8_t> pixels(5, 1);
  EXPECT_FALSE(writeIndexedPng(3, 2, pixels, defaultPalette(), file("short.png")));
  EXPECT_FALSE(writeIndexedPng(0, 0, {}, defaultPalette(), file("empty.png")));
  EXPECT_FALSE(std::filesystem::exists(file("short.png")));
}

TEST_F(PngFiles, Golden_missing_writesTheCandidateAndFails) {
  const auto result = test::matchesGolden(bitmap, "lc-png-test-missing", dir.path());
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("cp "), std::string::npos) << result.message();
  // The path is relative, so the candidate lands in the working directory and the temporary
  // directory's clean-up does not reach it.
  const std::filesystem::path candidate = "lc-png-test-missing.candidate.png";
  const auto written = readPng(candidate);
  ASSERT_TRUE(written.has_value());
  EXPECT_TRUE(*written == rgbImageOf(bitmap));
  std::filesystem::remove(candidate);
}

TEST_F(PngFiles, Golden_samePicture_matches_andOnePixelOff_doesNot) {
  ASSERT_TRUE(writePng(bitmap, file("lc-png-test.png")));
  EXPECT_TRUE(test::matchesGolden(bitmap, "lc-png-test", dir.path()));

  // Adding one modulo the palette size always gives a different and still valid index. Here 17 /
  // 40 + 300 / 30 = 10 becomes 11.
  bitmap.set(17, 300, (bitmap.at(17, 300) + 1) % kPaletteSize);
  const auto result = test::matchesGolden(bitmap, "lc-png-test", dir.path());
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("1 pixels differ"), std::string::npos) << result.message();
  EXPECT_NE(std::string(result.message()).find("(17, 300)"), std::string::npos) << result.message();
  std::filesystem::remove("lc-png-test.candidate.png");
}

TEST_F(PngFiles, Golden_samePixelsInAnotherPalette_doNotMatch) {
  ASSERT_TRUE(writePng(bitmap, file("lc-png-palette.png")));
  // Green goes from 1 to 2, which is 4 to 8 at eight bits. No index changes, so the mismatch can
  // only come from comparing colours.
  bitmap.setPaletteEntry(5, Rgb6{63, 2, 62});
  EXPECT_FALSE(test::matchesGolden(bitmap, "lc-png-palette", dir.path()));
  std::filesystem::remove("lc-png-palette.candidate.png");
}

}  // namespace
}  // namespace lc
