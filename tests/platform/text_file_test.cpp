// Sequential text files beyond the two items of the settings line: lines of
// any number of items, items read one after another, and the errors.

#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fatal_error.h"
#include "support/dialog_rig.h"

namespace lc {
namespace {

class TextFile : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return dir.path() / "items.txt"; }

  test::TempDir dir;
};

TEST_F(TextFile, WriteItems_writesOneLinePerCall) {
  OutputTextFile out(file());
  out.writeItems({1.5f, std::string("a"), -2.0f, std::string("b, c")});
  out.writeItems({std::string("")});
  out.writeItems({0.25f});
  out.close();
  EXPECT_EQ(test::readBytes(file()), "1.5,\"a\",-2,\"b, c\"\r\n\"\"\r\n.25\r\n");
}

TEST_F(TextFile, OutputTextFile_emptiesAnExistingFile) {
  test::writeBytes(file(), "a much longer line than the new one\r\n");
  OutputTextFile out(file());
  out.writeItems({7.0f});
  out.close();
  EXPECT_EQ(test::readBytes(file()), "7\r\n");
}

TEST_F(TextFile, ReadItems_takeOneItemAfterAnother) {
  test::writeBytes(file(), "1 2,  3\r\n\"four\", five ,6\r\n\"seven\"\r\n");
  InputTextFile in(file());
  EXPECT_EQ(in.readNumber(), 1);
  EXPECT_EQ(in.readNumber(), 2);
  EXPECT_EQ(in.readNumber(), 3);
  EXPECT_EQ(in.readText(), "four");
  EXPECT_EQ(in.readText(), "five");
  EXPECT_EQ(in.readNumber(), 6);
  EXPECT_EQ(in.readText(), "seven");
  try {
    in.readText();
    FAIL() << "read past the end";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.condition(), "Input past end of file");
    EXPECT_EQ(e.file(), file().string());
  }
}

TEST_F(TextFile, ReadItems_stopAtCtrlZ) {
  test::writeBytes(file(), "1,2\x1a,3\r\n");
  InputTextFile in(file());
  EXPECT_EQ(in.readNumber(), 1);
  EXPECT_EQ(in.readNumber(), 2);
  EXPECT_THROW(in.readNumber(), FatalError);
}

TEST_F(TextFile, InputTextFile_missingFileIsFileNotFound) {
  for (const auto& name : {file(), dir.path() / "no such folder" / "items.txt"}) {
    try {
      InputTextFile in(name);
      ADD_FAILURE() << "opened " << name;
    } catch (const FatalError& e) {
      EXPECT_EQ(e.condition(), "File not found");
      EXPECT_EQ(e.file(), name.string());
    }
  }
}

TEST_F(TextFile, OutputTextFile_uncreatableFileNamesTheCause) {
  const auto name = dir.path() / "no such folder" / "items.txt";
  try {
    OutputTextFile out(name);
    FAIL() << "created " << name;
  } catch (const FatalError& e) {
    EXPECT_EQ(e.condition(), "Cannot create file: No such file or directory");
    EXPECT_EQ(e.file(), name.string());
  }
}

}  // namespace
}  // namespace lc
