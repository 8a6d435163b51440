// A "\LOAD\" block against the machine's own files and ports: backslashes in
// a font directory reach the system as "/", a large font goes out whole, and
// what is no ordinary readable file, or is the port itself, counts as missing.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/startup.h"
#include "font_test_support.h"
#include "platform/file_system_posix.h"
#include "platform/port_opener_posix.h"
#include "platform/temp_dir.h"

namespace tolvern::testing {
namespace {

std::string large_font() {
  // Several times the copy buffer and not a multiple of it.
  std::string bytes;
  while (bytes.size() < 300 * 1024) bytes += font_bytes(static_cast<char>(bytes.size() / 1000));
  return bytes;
}

TEST(SoftFontFiles, RealFilesAndThePortThemselves) {
  TempDir dir;
  ASSERT_EQ(::mkdir((dir / "fonts").c_str(), 0755), 0);
  const std::string big = large_font();
  dir.write_file("fonts/big.sfp", big);
  dir.write_file("fonts/small.sfp", font_bytes('s'));
  ASSERT_EQ(::mkfifo((dir / "fonts/fifo.sfp").c_str(), 0644), 0);
  ASSERT_EQ(::symlink((dir / "out.pcl").c_str(), (dir / "link.pcl").c_str()), 0);
  const std::string fonts = dir.path() + "\\fonts";
  dir.write_file("in.txt",
                 load_block({"PATH=" + fonts, "big.sfp", "fifo.sfp", "PATH=" + dir.path() + "/",
                             "out.pcl", "link.pcl", "fonts", "fonts\\small.sfp"}) +
                     "after\r\n");

  WindowKit windows;
  FakeConsole console;
  SystemPortOpener ports;
  SystemFileSystem files;
  const std::vector<std::string> words = {dir / "in.txt", dir / "out.pcl"};
  const int status = run_tolvern(parse_command_line(words), RunDefaults(read_config_records()),
                                 Services{windows, console, ports, files}, RunMode{.batch = true});

  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_file(dir / "out.pcl"), kDefaultJobStart + id_command('1') + big + id_command('6') +
                                            font_bytes('s') + kShiftInLine + "after\r\n" +
                                            kEndOfJob);
  EXPECT_EQ(console.reports, (std::vector<std::string>{
                                 missing_font_report(fonts + "\\fifo.sfp"),
                                 missing_font_report(dir / "out.pcl"),
                                 missing_font_report(dir / "link.pcl"),
                                 missing_font_report(dir / "fonts"),
                             }));
}

}  // namespace
}  // namespace tolvern::testing
