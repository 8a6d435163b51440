/*
 * Checks replace_binary and read_binary against real files in temporary directories. The
 * replacement tests look at the directory listing as well as the bytes, so a half-made new file
 * left behind fails them. Two refusals need fewer rights or a file size limit, which a process
 * cannot easily take back, so they run in a forked child that answers through its exit status.
 */
#include "binary_file.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/temp_dir.h"
#include "record_editor.h"
#include "setup_test_support.h"

namespace tolvern::setup {
namespace {

using test_support::names_in;
using test_support::refusal;

using ::testing::HasSubstr;
using testing::read_file;
using testing::TempDir;

// The mask keeps the permission, set-id and sticky bits and drops the file type. A failed stat
// records a test failure and gives 0, as info starts zeroed.
mode_t mode_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(ReplaceBinary, PutsTheNewBytesInPlaceKeepingTheMode) {
  const TempDir dir;
  const std::string binary = dir.write_file("tolvern", "old bytes");
  ASSERT_EQ(::chmod(binary.c_str(), 0751), 0);
  std::string bytes = testing::all_byte_values();
  bytes += std::string(200000, 'x');  // more than one write's worth

  replace_binary(binary, bytes);

  EXPECT_EQ(read_file(binary), bytes);
  EXPECT_EQ(mode_of(binary), 0751u);
  // The new file was renamed into place: nothing else is left behind.
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"tolvern"});
}

TEST(ReplaceBinary, ChangesTheFileALinkPointsAtAndKeepsTheLink) {
  const TempDir dir;
  ASSERT_EQ(::mkdir((dir / "lib").c_str(), 0755), 0);
  const std::string target = dir.write_file("lib/tolvern", "old");
  ASSERT_EQ(::chmod(target.c_str(), 0755), 0);
  ASSERT_EQ(::symlink("lib/tolvern", (dir / "tolvern").c_str()), 0);

  replace_binary(dir / "tolvern", "new");

  EXPECT_TRUE(std::filesystem::is_symlink(dir / "tolvern"));
  EXPECT_EQ(read_file(target), "new");
  EXPECT_EQ(names_in(dir / "lib"), std::vector<std::string>{"tolvern"});
}

// Runs `call` in a child process and reports whether it returned true. The
// child may give up privileges without touching the test process.
bool in_child(const auto& call) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  // _exit skips the exit handlers and stream buffers copied from the test process. A failed EXPECT
  // in the child would go unseen: only the bool crosses over, and death by a signal counts as
  // false.
  if (child == 0) ::_exit(call() ? 0 : 1);
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(ReplaceBinary, RefusesAFileItMayNotWrite) {
  const TempDir dir;
  const std::string binary = dir.write_file("tolvern", "old");
  ASSERT_EQ(::chmod(binary.c_str(), 0555), 0);
  // The directory stays writable for its owner, so for an ordinary user a rename over the file
  // would succeed; the refusal must come from the file's own mode.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);

  // The group goes first: after setuid the child would no longer have the right to change it.
  EXPECT_TRUE(in_child([&] {
    // Root may write any file: try it as nobody, whom the file does not belong to.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return false;
    const std::string message = refusal([&] { replace_binary(binary, "new"); });
    return message.find("is not writable") != std::string::npos;
  }));
  EXPECT_EQ(read_file(binary), "old");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"tolvern"});
}

TEST(ReplaceBinary, RefusesAMissingFile) {
  const TempDir dir;
  EXPECT_THAT(refusal([&] { replace_binary(dir / "tolvern", "new"); }), HasSubstr("No such file"));
  EXPECT_TRUE(names_in(dir.path()).empty());
}

TEST(ReplaceBinary, LeavesTheBinaryAloneWhenTheNewFileCannotBeWritten) {
  // A full disk, stood in for by a file size limit below the new size.
  const TempDir dir;
  const std::string binary = dir.write_file("tolvern", "old");
  EXPECT_TRUE(in_child([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past 1000 bytes fails with an error instead of killing the
    // child; the 5000 new bytes cannot fit.
    const struct rlimit limit { 1000, 1000 };
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    const std::string message = refusal([&] { replace_binary(binary, std::string(5000, 'n')); });
    return message.find("cannot write") != std::string::npos;
  }));
  EXPECT_EQ(read_file(binary), "old");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"tolvern"});
}

TEST(ReadBinary, ReadsEveryByte) {
  const TempDir dir;
  const std::string bytes = testing::all_byte_values() + std::string(100000, '\0');
  EXPECT_EQ(read_binary(dir.write_file("tolvern", bytes)), bytes);
}

TEST(ReadBinary, RefusesWhatIsNoFile) {
  const TempDir dir;
  EXPECT_THAT(refusal([&] { read_binary(dir / "missing"); }), HasSubstr("cannot read"));
  // A directory exists and can be opened for reading, so it needs a refusal of its own.
  EXPECT_THAT(refusal([&] { read_binary(dir.path()); }), HasSubstr("not a regular file"));
}

}  // namespace
}  // namespace tolvern::setup
