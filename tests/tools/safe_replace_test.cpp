/*
 * Checks on real files that replacing a configuration file either happens whole or leaves the old
 * one, that a directory lock makes a second holder wait, and that changing settings keeps the
 * lines around them. The replace tests step in through callables given to replace_file: one gets
 * the new file's name before the rename, another takes the place of the sync. Refusals come back
 * as message text, and listing the directory shows whether a leftover stayed. Two tests fork,
 * because a fatal signal and a blocking lock need a second process.
 */
#include "safe_replace.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "config_file.h"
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

// Something put in the new file's place before the rename (here a link to
// a file of the attacker's choice) must not become the target.
TEST(ReplaceFile, RefusesANewFileSwappedForALink) {
  const TempDir dir;
  const std::string target = dir.write_file("tolvern.conf", "paper = a4\n");
  const std::string other = dir.write_file("other", "what the link leads to\n");
  const std::string message = refusal([&] {
    // A failed ASSERT in here returns from the lambda only, so replace_file would still go on to
    // its own check and the rename.
    replace_file(target, "port = NUL\n", std::nullopt, [&](const std::string& new_file) {
      ASSERT_EQ(::unlink(new_file.c_str()), 0);
      // symlink fails on a name that exists, so the new file has to be unlinked first.
      ASSERT_EQ(::symlink(other.c_str(), new_file.c_str()), 0);
    });
  });
  EXPECT_THAT(message, HasSubstr("was replaced by something else"));
  EXPECT_EQ(read_file(target), "paper = a4\n");
  // Unchanged contents here show that nothing was written through the link.
  EXPECT_EQ(read_file(other), "what the link leads to\n");
  // The link in the new file's place goes too.
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"other", "tolvern.conf"}));
}

// A disk that does not keep the new bytes: the old file stays as it was,
// the new one goes, and the refusal says why.
TEST(ReplaceFile, AFailingSyncKeepsTheOldFileAndSaysSo) {
  const TempDir dir;
  const std::string target = dir.write_file("tolvern.conf", "paper = a4\n");
  const std::string message = refusal([&] {
    // Keeps to the convention of fsync: -1 with the reason in errno. The message is expected to
    // carry that reason, so errno must be set before returning.
    replace_file(target, "port = NUL\n", std::nullopt, {}, [](int) {
      errno = EIO;
      return -1;
    });
  });
  EXPECT_THAT(message, HasSubstr("cannot write " + dir.path()));
  EXPECT_THAT(message, HasSubstr(std::strerror(EIO)));
  EXPECT_EQ(read_file(target), "paper = a4\n");
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"tolvern.conf"}));
}

TEST(ReplaceFile, RefusesANewFileSwappedForAnotherFile) {
  const TempDir dir;
  const std::string target = dir.write_file("t.conf", "old\n");
  const std::string message = refusal([&] {
    replace_file(target, "new\n", std::nullopt, [&](const std::string& new_file) {
      ASSERT_EQ(::unlink(new_file.c_str()), 0);
      // The planted file is a regular one under the same name, so a check for links alone would
      // not notice it. write_file takes a name within the directory, hence only the last part of
      // the path.
      dir.write_file(std::filesystem::path(new_file).filename().string(), "planted\n");
    });
  });
  EXPECT_THAT(message, HasSubstr("was replaced by something else"));
  EXPECT_EQ(read_file(target), "old\n");
}

TEST(ReplaceFile, NewFileGets0644AndAnOldOneKeepsItsMode) {
  const TempDir dir;
  replace_file(dir / "new.conf", "a\n", std::nullopt);
  struct stat info {};
  ASSERT_EQ(::stat((dir / "new.conf").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
  // 0600 differs from the 0644 a new file gets, so the last mode check cannot pass by default.
  ASSERT_EQ(::chmod((dir / "new.conf").c_str(), 0600), 0);
  ASSERT_EQ(::stat((dir / "new.conf").c_str(), &info), 0);
  // info must come from the stat after the chmod; the earlier one still holds 0644.
  replace_file(dir / "new.conf", "b\n", info);
  ASSERT_EQ(::stat((dir / "new.conf").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(read_file(dir / "new.conf"), "b\n");
}

// A terminating signal that comes while the new file exists acts once it is
// in place: the change is whole and nothing is left beside it.
TEST(ReplaceFile, ASignalWhileTheNewFileExistsWaitsForTheRename) {
  const TempDir dir;
  const std::string target = dir.write_file("t.conf", "old\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    try {
      // While SIGTERM is held, raise returns and the replacement carries on; the signal ends the
      // child once it is let through.
      replace_file(target, "new\n", std::nullopt, [](const std::string&) { ::raise(SIGTERM); });
    } catch (...) {
      ::_exit(3);
    }
    ::_exit(0);  // not reached: the held SIGTERM ends the process first
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // WTERMSIG means something only if a signal ended the child. A child that caught an exception
  // exits with 3, which prints here as status 768 (3 * 256).
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(read_file(target), "new\n");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"t.conf"});
}

// A second lock of the same directory waits until the first is let go.
TEST(DirectoryLock, SecondLockWaitsForTheFirst) {
  const TempDir dir;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const DirectoryLock lock(dir.path());
    char byte = 'x';
    // Sent only once the lock is held, so the parent cannot get to the lock first.
    if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
    ::usleep(300000);
    // Made after a pause of 0.3 s with the lock still held. Without the pause the file could exist
    // before the parent even tried the lock, and the test would pass with no waiting. _exit skips
    // the lock's destructor, so it is the end of the process that lets the parent in.
    dir.write_file("released", "");
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  {
    const DirectoryLock lock(dir.path());
    EXPECT_TRUE(std::filesystem::exists(dir / "released"));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(status, 0);
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST(ConfigFile, WritingMakesTheUsersDirectoriesAndKeepsOtherLines) {
  const TempDir dir;
  const std::string file = dir / "config/tolvern/tolvern.conf";
  write_config_values(file, {{"paper", "a4"}});
  EXPECT_EQ(read_file(file), "paper = a4\n");
  struct stat info {};
  ASSERT_EQ(::stat((dir / "config/tolvern").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  dir.write_file("config/tolvern/tolvern.conf", "# office\npaper = a4\nlpi = 8\n");
  // paper changes on its own line, the comment and lpi stay, and port, which the file lacks, goes
  // at the end. Of the two values for port the later one, LPT2, wins.
  write_config_values(file, {{"paper", "legal"}, {"port", "NUL"}, {"port", "LPT2"}});
  EXPECT_EQ(read_file(file), "# office\npaper = legal\nlpi = 8\nport = LPT2\n");
  EXPECT_EQ(names_in(dir / "config/tolvern"), std::vector<std::string>{"tolvern.conf"});
}

TEST(ConfigFile, ALinkToTheFileStaysALink) {
  const TempDir dir;
  const std::string kept = dir.write_file("dotfiles.conf", "lpi = 8\n");
  ASSERT_EQ(::symlink(kept.c_str(), (dir / "tolvern.conf").c_str()), 0);
  write_config_values(dir / "tolvern.conf", {{"paper", "a4"}});
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "tolvern.conf"));
  // The change lands in the file the link leads to; a rename over the link's own name would have
  // left a regular file there.
  EXPECT_EQ(read_file(kept), "lpi = 8\npaper = a4\n");
}

TEST(ConfigFile, AFileThatDoesNotReadIsLeftAsItIs) {
  const TempDir dir;
  const std::string file = dir.write_file("t.conf", "colour = red\n");
  // The existing line is refused although the change concerns another key. The whole message is
  // compared, with the line number 1 after the file name.
  EXPECT_EQ(refusal([&] {
              write_config_values(file, {{"paper", "a4"}});
            }),
            file + ":1: unknown key 'colour' (put it right first; nothing was changed)");
  EXPECT_EQ(read_file(file), "colour = red\n");
}

TEST(ConfigFile, RootWritesTheSystemFileAndAUserTheirs) {
  Environment environment;
  environment.home = "/home/ann";
  // Root gets the system file even with a home directory set.
  EXPECT_EQ(config_file_to_write(environment, true), "/etc/tolvern.conf");
  EXPECT_EQ(config_file_to_write(environment, false), "/home/ann/.config/tolvern/tolvern.conf");
  // Takes the place of home plus /.config, so home no longer matters for the user's file.
  environment.xdg_config_home = "/x";
  EXPECT_EQ(config_file_to_write(environment, false), "/x/tolvern/tolvern.conf");
  EXPECT_THAT(refusal([] { config_file_to_write(Environment{}, false); }),
              HasSubstr("no home directory"));
}

// --user and --system name the file whoever runs the tool.
TEST(ConfigFile, UserAndSystemChooseTheFile) {
  Environment environment;
  environment.home = "/home/ann";
  environment.system_config = "/srv/tolvern.conf";
  // The explicit choice outweighs the root flag, which is true here and would otherwise select the
  // system file.
  EXPECT_EQ(config_file_to_write(environment, true, ConfigChoice::User),
            "/home/ann/.config/tolvern/tolvern.conf");
  EXPECT_EQ(config_file_to_write(environment, false, ConfigChoice::System), "/srv/tolvern.conf");
  EXPECT_EQ(config_file_to_write(environment, false, ConfigChoice::User),
            "/home/ann/.config/tolvern/tolvern.conf");
  EXPECT_EQ(config_file_to_write(environment, true, ConfigChoice::System), "/srv/tolvern.conf");
  EXPECT_THAT(refusal([] { config_file_to_write(Environment{}, true, ConfigChoice::User); }),
              HasSubstr("no home directory"));
}

TEST(ConfigFile, ShowGivesTheNameAndTheLines) {
  const TempDir dir;
  EXPECT_EQ(
      show_config_file(dir / "t.conf"),
      "configuration file: " + dir / "t.conf" + "\n(not there yet: the built-in defaults hold)\n");
  // Written without a final newline; the output expected below ends with one all the same.
  dir.write_file("t.conf", "paper = a4");
  EXPECT_EQ(show_config_file(dir / "t.conf"),
            "configuration file: " + dir / "t.conf" + "\npaper = a4\n");
}

}  // namespace
}  // namespace tolvern::setup
