/*
 * Answers questions about files by name and opens text files for reading, checked on a real
 * directory with links, a fifo, a socket and directories in it. The fixture builds that directory
 * afresh for each test. The questions differ in what they accept: existing and readable want a
 * regular file, while text_file_kind turns away only directories. Later tests compare a port with
 * a source that is already open, so the source must stay alive during the comparison. The last
 * ones check when a source calls its hook before a read.
 */
#include "platform/file_system_posix.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/fd_byte_source.h"
#include "platform/line_reader.h"
#include "platform/system_failure.h"
#include "platform/unique_fd.h"
#include "temp_dir.h"

namespace tolvern {
namespace {

class Files : public ::testing::Test {
 protected:
  // Some entries are traps: only-dirs/sub.txt is a directory with a file's name, hidden holds
  // nothing but a dot file, and dangling.txt points to a name that is never created.
  void SetUp() override {
    dir_.write_file("file.txt", "hello\r\n");
    dir_.write_file("other.txt", "other");
    dir_.write_file("a[1].txt", "bracket");
    ::mkdir((dir_ / "folder").c_str(), 0755);
    ::mkdir((dir_ / "only-dirs").c_str(), 0755);
    ::mkdir((dir_ / "only-dirs/sub.txt").c_str(), 0755);
    ::mkdir((dir_ / "hidden").c_str(), 0755);
    dir_.write_file("hidden/.secret.txt", "x");
    ::symlink((dir_ / "file.txt").c_str(), (dir_ / "link.txt").c_str());
    ::symlink((dir_ / "folder").c_str(), (dir_ / "link-to-folder").c_str());
    ::symlink((dir_ / "gone.txt").c_str(), (dir_ / "dangling.txt").c_str());
    ::mkfifo((dir_ / "fifo").c_str(), 0644);
    ::link((dir_ / "file.txt").c_str(), (dir_ / "hard.txt").c_str());
    bind_socket(dir_ / "socket");
  }

  // Returns void because ASSERT_EQ can only stand in such a function.
  void bind_socket(const std::string& path) {
    socket_ = UniqueFd(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the field holds; the address was zeroed, so the path stays
    // null-terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(socket_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  }

  // Marks the end of each line with "|" in place of its line end, so "hello\r\n" reads as "hello|"
  // and an empty line would still show.
  std::string read_all(std::string_view name) {
    LineReader reader(files_.open_read(name));
    std::string all;
    std::string line;
    while (reader.next(line)) all += line + "|";
    return all;
  }

  // Gives 0 when the file opened; the source is dropped at once.
  int open_failure(std::string_view name) {
    try {
      files_.open_read(name);
    } catch (const SystemFailure& failure) {
      return failure.number;
    }
    return 0;
  }

  testing::TempDir dir_;
  UniqueFd socket_;
  SystemFileSystem files_;
};

// Blanks at the end of a name are dropped and a backslash counts as a slash, but case is kept:
// FILE.TXT is missing. Links are followed, so the target decides: link.txt exists, link-to-folder
// and dangling.txt do not.
TEST_F(Files, ExistOnlyAsRegularFiles) {
  const struct {
    std::string name;
    bool exists;
  } cases[] = {
      {"file.txt", true},
      {"link.txt", true},
      {"hard.txt", true},
      {"file.txt   ", true},
      {"FILE.TXT", false},
      {"missing.txt", false},
      {"folder", false},
      {"link-to-folder", false},
      {"dangling.txt", false},
      {"fifo", false},
      {"socket", false},
      {"a[1].txt", true},
      {"folder/../file.txt", true},
      {"nodir/file.txt", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(files_.file_exists(dir_ / c.name), c.exists) << c.name;
  }
  EXPECT_TRUE(files_.file_exists(dir_.path() + "\\file.txt"));
  EXPECT_FALSE(files_.file_exists("/dev/null"));
}

// A pattern counts only if a regular file matches: "fol*", "fif?" and "sock?t" find entries of
// other kinds and give false. "?" stands for exactly one character, so "file?.txt" misses
// file.txt. A leading dot must be written out, as in "hidden/.*.txt".
TEST_F(Files, WildcardsMatchAsTheShellDoes) {
  const struct {
    std::string pattern;
    bool exists;
  } cases[] = {
      {"*.txt", true},         {"fil?.txt", true},      {"f*", true},           {"*.doc", false},
      {"file?.txt", false},    {"F*.TXT", false},       {"only-dirs/*", false}, {"fol*", false},
      {"fif?", false},         {"a[1]*", true},         {"a1*", false},  // "[" is no wildcard
      {"hidden/*.txt", false}, {"hidden/.*.txt", true}, {"*/sub.txt", false},   {"sock?t", false},
      {"l*-to-folder", false}, {"nodir/*.txt", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(files_.file_exists(dir_ / c.pattern), c.exists) << c.pattern;
  }
  EXPECT_TRUE(files_.file_exists(dir_.path() + "\\*.txt"));
}

// Without a wildcard, the fifo counts as present. "fif?" is missing all the same, since a pattern
// looks for regular files; "f*" is present through file.txt, though it matches folder too.
TEST_F(Files, ATextFileIsAnythingButADirectory) {
  const struct {
    std::string name;
    TextFileKind kind;
  } cases[] = {
      {"file.txt", TextFileKind::Present},
      {"link.txt", TextFileKind::Present},
      {"fifo", TextFileKind::Present},
      {"socket", TextFileKind::Present},
      {"folder", TextFileKind::Directory},
      {"link-to-folder", TextFileKind::Directory},
      {"missing.txt", TextFileKind::Missing},
      {"dangling.txt", TextFileKind::Missing},
      {"nodir/file.txt", TextFileKind::Missing},
      {"file.txt/x", TextFileKind::Missing},
      {"f*", TextFileKind::Present},
      {"fif?", TextFileKind::Missing},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(files_.text_file_kind(dir_ / c.name), c.kind) << c.name;
  }
  EXPECT_EQ(files_.text_file_kind("/dev/null"), TextFileKind::Present);
}

// The fifo is refused by its kind; opening one to read would otherwise wait for a writer.
TEST_F(Files, ReadableMeansARegularFileThatOpens) {
  EXPECT_TRUE(files_.file_readable(dir_ / "file.txt"));
  EXPECT_TRUE(files_.file_readable(dir_ / "link.txt"));
  EXPECT_FALSE(files_.file_readable(dir_ / "folder"));
  EXPECT_FALSE(files_.file_readable(dir_ / "fifo"));
  EXPECT_FALSE(files_.file_readable(dir_ / "missing.txt"));
  // Root may open a file whatever its mode, so the locked file would prove nothing there.
  if (::geteuid() != 0) {
    const std::string locked = dir_.write_file("locked.txt", "x");
    ::chmod(locked.c_str(), 0);
    EXPECT_TRUE(files_.file_exists(locked));
    EXPECT_FALSE(files_.file_readable(locked));
  }
}

TEST_F(Files, OpenReadGivesTheBytes) {
  EXPECT_EQ(read_all(dir_ / "file.txt"), "hello|");
  EXPECT_EQ(read_all(dir_.path() + "\\link.txt  "), "hello|");
}

// A missing last part gives 53, and so does a link to nothing. A broken way to it gives 76,
// whether a directory is absent or a file stands in its place. A directory itself gives 75.
TEST_F(Files, OpenFailuresCarryTheirNumbers) {
  EXPECT_EQ(open_failure(dir_ / "missing.txt"), 53);
  EXPECT_EQ(open_failure(dir_ / "dangling.txt"), 53);
  EXPECT_EQ(open_failure(dir_ / "nodir/file.txt"), 76);
  EXPECT_EQ(open_failure(dir_ / "file.txt/x"), 76);
  EXPECT_EQ(open_failure(dir_ / "folder"), 75);
}

TEST_F(Files, DashReadsStandardInputAndLeavesItOpen) {
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  // Keeps the real standard input, which the next step replaces for the whole process.
  const UniqueFd saved(::dup(STDIN_FILENO));
  ASSERT_GE(::dup2(pipe_ends[0], STDIN_FILENO), 0);
  ::close(pipe_ends[0]);
  {
    // Closes the write end when the block ends. Without that the reader would never see the end of
    // the input and read_all would hang. The 7 bytes fit into the pipe, so no reader is needed
    // yet.
    UniqueFd writer(pipe_ends[1]);
    ASSERT_EQ(::write(writer.get(), "one\ntwo", 7), 7);
  }
  const std::string got = read_all("-");
  // Asked before descriptor 0 is put back, since dup2 would open it again and hide that the reader
  // had closed it.
  const bool still_open = ::fcntl(STDIN_FILENO, F_GETFD) != -1;
  ::dup2(saved.get(), STDIN_FILENO);
  EXPECT_EQ(got, "one|two|");
  EXPECT_TRUE(still_open);
}

TEST_F(Files, SameFileIsTheSameInode) {
  const std::string file = dir_ / "file.txt";
  const struct {
    std::string port;
    bool same;
  } cases[] = {
      {file, true},
      {dir_ / "hard.txt", true},
      {dir_ / "link.txt", true},
      {dir_ / "folder/../file.txt", true},
      {dir_.path() + "\\file.txt  ", true},
      {dir_ / "other.txt", false},
      {dir_ / "missing.txt", false},
      {"LPT1", false},
      {"NUL", false},
      {"C:", false},
      {"socket://127.0.0.1:9100", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(files_.same_file(c.port, file), c.same) << c.port;
  }
  // A file that is not there has no inode to compare, so it is not even the same as itself.
  EXPECT_FALSE(files_.same_file(dir_ / "missing.txt", dir_ / "missing.txt"));
}

// The guard against emptying the text file compares the port with the file
// that was opened, whatever name led to it.
TEST_F(Files, PortIsTheOpenedFileByWhateverName) {
  const auto source = files_.open_read(dir_ / "file.txt");
  struct PortCase {
    std::string name;
    bool output_file;
    bool same;
  };
  const PortCase cases[] = {{dir_ / "file.txt", false, true},
                            {dir_ / "hard.txt", false, true},
                            {dir_ / "link.txt", false, true},
                            {dir_.path() + "/./file.txt", false, true},
                            {dir_ / "file.txt", true, true},
                            {dir_ / "other.txt", false, false},
                            {dir_ / "missing.txt", false, false},
                            {"LPT1", false, false},
                            {"socket://" + dir_ / "file.txt", false, false}};
  // The output_file flag does not change the answer for file.txt. The socket row carries the same
  // path behind a scheme and must not be taken for the file.
  for (const PortCase& c : cases) {
    PortRequest port{c.name, "job", {}};
    port.output_file = c.output_file;
    EXPECT_EQ(files_.is_port(port, *source), c.same) << c.name;
  }
}

TEST_F(Files, StandardOutputIsComparedWithTheOpenedFile) {
  const std::string text = dir_ / "file.txt";
  const auto source = files_.open_read(text);
  // Standard output appending to the text file, as `>> file.txt` opens it.
  const UniqueFd saved(::dup(STDOUT_FILENO));
  // Opened without O_TRUNC, so the text file keeps its bytes while standard output points at it.
  const UniqueFd appending(::open(text.c_str(), O_WRONLY | O_APPEND));
  ASSERT_TRUE(saved && appending);
  ::dup2(appending.get(), STDOUT_FILENO);
  // The answer is kept and checked only after standard output is back; a failure message printed
  // earlier would go into the text file.
  const bool same = files_.is_port(PortRequest{"-", "job", {}}, *source);
  ::dup2(saved.get(), STDOUT_FILENO);
  EXPECT_TRUE(same);
  EXPECT_FALSE(files_.is_port(PortRequest{"-", "job", {}}, *files_.open_read(dir_ / "other.txt")));
}

// Port and source are the same device here, yet the answer is no: writing to a device does not
// empty it as it would a file.
TEST_F(Files, ADeviceReadAndWrittenIsNoTextFileToProtect) {
  const auto source = files_.open_read("/dev/null");
  EXPECT_FALSE(files_.is_port(PortRequest{"/dev/null", "job", {}}, *source));
}

// What is gathered for the printer goes out before a read that would wait
// for a slow writer, and only then.
TEST(TextSource, HandsOverGatheredBytesBeforeAReadThatWouldWait) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  UniqueFd write_end(fds[1]);
  // Takes over the read end and closes it; the write end stays with write_end.
  FdByteSource source{UniqueFd(fds[0]), "pipe"};
  int flushes = 0;
  source.set_before_wait([&] { ++flushes; });
  ASSERT_EQ(::write(write_end.get(), "ready\n", 6), 6);
  char buffer[64];
  EXPECT_EQ(source.read(buffer), 6u);
  EXPECT_EQ(flushes, 0);  // the bytes were there: no wait, no flush
  std::thread late_writer([&] {
    // The pause lets the second read find the pipe empty, so that it has to wait and the hook runs
    // before it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const ssize_t written = ::write(write_end.get(), "late\n", 5);
    EXPECT_EQ(written, 5);
  });
  EXPECT_EQ(source.read(buffer), 5u);
  // Joined before the test ends, because the thread uses write_end, and destroying a thread that
  // was not joined ends the program.
  late_writer.join();
  EXPECT_EQ(flushes, 1);
}

TEST_F(Files, ARegularFileNeverWaits) {
  auto source = files_.open_read(dir_ / "file.txt");
  int flushes = 0;
  source->set_before_wait([&] { ++flushes; });
  char buffer[64];
  // Reads up to and including the empty read at the end of the file, which must not count as a
  // wait either.
  while (source->read(buffer) != 0) {
  }
  EXPECT_EQ(flushes, 0);
}

}  // namespace
}  // namespace tolvern
