// Raster pages in PCL: the commands, and where a PCL interpreter puts the
// picture on the sheet.
#include "printer_app/pcl_raster.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/interpreter_pages.h"

namespace tolvern::printer_app {
namespace {

namespace fs = std::filesystem;

std::string row_of(std::vector<unsigned char> bytes) {
  return raster_row(bytes);
}

TEST(RasterRow, DropsTheUnreachableLeftEdgeAndTheWhiteEnd) {
  // 9 bytes are the left 72 pixels.
  std::vector<unsigned char> row(20, 0);
  row[0] = 0xff;  // in the edge no printer reaches
  row[9] = 0x81;
  row[12] = 0x01;
  EXPECT_EQ(row_of(row), std::string("\x1b*b4W\x81\0\0\x01", 9));
  EXPECT_EQ(row_of(std::vector<unsigned char>(20, 0)), "\x1b*b0W");
  EXPECT_EQ(row_of(std::vector<unsigned char>(3, 0xff)), "\x1b*b0W");
}

TEST(RasterPage, NamesItsSizeAndResolution) {
  const std::string page = raster_page_start("26", 300);
  EXPECT_EQ(page.rfind("\x1b&l26a0o0E", 0), 0U) << page;
  EXPECT_NE(page.find("\x1b*t300R"), std::string::npos);
  EXPECT_TRUE(raster_page_end().ends_with("\f"));
}

struct Bitmap {
  int width = 0;
  int height = 0;
  std::string bits;  // rows of (width + 7) / 8 bytes, 1 black
  bool black(int x, int y) const {
    const auto byte = static_cast<unsigned char>(bits[y * ((width + 7) / 8) + x / 8]);
    return (byte & (0x80 >> (x % 8))) != 0;
  }
};

// The first page as the interpreter prints it, one bit a pixel at 300 dpi.
Bitmap printed(const std::string& stream) {
  const fs::path folder =
      fs::temp_directory_path() / ("tolvern-raster-" + std::to_string(getpid()));
  fs::create_directories(folder);
  std::ofstream(folder / "job.pcl", std::ios::binary) << stream;
  const std::string output = "-sOutputFile=" + (folder / "page.pbm").string();
  const std::string input = (folder / "job.pcl").string();
  const std::string gpcl6 = *testing::interpreter_path();
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl(gpcl6.c_str(), "gpcl6", "-q", "-dNOPAUSE", "-sDEVICE=pbmraw", "-r300", output.c_str(),
            input.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  std::ifstream file(folder / "page.pbm", std::ios::binary);
  std::stringstream whole;
  whole << file.rdbuf();
  fs::remove_all(folder);
  // "P4", comment lines, "WIDTH HEIGHT", then the rows.
  std::istringstream pbm(whole.str());
  std::string line;
  std::getline(pbm, line);
  while (pbm.peek() == '#') std::getline(pbm, line);
  Bitmap bitmap;
  pbm >> bitmap.width >> bitmap.height;
  pbm.get();
  bitmap.bits = whole.str().substr(static_cast<std::size_t>(pbm.tellg()));
  return bitmap;
}

TEST(RasterPage, LandsWhereThePictureHasItOnTheSheet) {
  if (!testing::interpreter_path()) GTEST_SKIP() << "no PCL interpreter (../shared/tools/gpcl6)";
  // A letter sheet at 300 dpi with a black square 300 pixels wide whose top
  // left corner is one inch from the left and two from the top.
  constexpr int kWidth = 2550;
  constexpr int kHeight = 3300;
  std::string stream = raster_job_start() + raster_page_start("2", 300);
  std::vector<unsigned char> row((kWidth + 7) / 8, 0);
  std::vector<unsigned char> square = row;
  for (int x = 300; x < 600; ++x) square[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
  for (int y = 0; y < kHeight; ++y) stream += raster_row(y >= 600 && y < 900 ? square : row);
  stream += raster_page_end() + raster_job_end();

  const Bitmap page = printed(stream);
  ASSERT_EQ(page.width, kWidth);
  ASSERT_EQ(page.height, kHeight);
  int left = kWidth, right = -1, top = kHeight, bottom = -1;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (!page.black(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // Within a hundredth of an inch (the left edge is dropped in whole bytes).
  EXPECT_NEAR(left, 300, 3);
  EXPECT_NEAR(right, 599, 3);
  EXPECT_NEAR(top, 600, 3);
  EXPECT_NEAR(bottom, 899, 3);
}

}  // namespace
}  // namespace tolvern::printer_app
