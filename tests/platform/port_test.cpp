/*
 * Drives ports opened on real kernel objects (regular files, device nodes, FIFOs, a Unix-domain
 * socket, pseudo-terminals and a pipe) and compares what arrives at the far end with what was
 * written. A test opens a port, writes, and then calls flush, finish or cancel before it looks at
 * the result, because written bytes may still be gathered inside the port until then. Failures are
 * told apart by the number that SystemFailure carries. The fixtures for FIFOs, terminals and the
 * working directory build on the one that owns the temporary directory and the opener.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/bytes.h"
#include "support/failure_of.h"

#include <climits>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/error_numbers.h"
#include "platform/fd_port.h"
#include "platform/port_names.h"
#include "platform/port_opener_posix.h"
#include "platform/system_failure.h"
#include "platform/unique_fd.h"
#include "temp_dir.h"

namespace tolvern {
namespace {

using std::chrono::milliseconds;
using testing::all_byte_values;
using testing::failure_of;
using testing::path_exists;
using testing::read_file;

// Reads from a descriptor until it has `size` bytes or nothing comes for a while.
std::string read_bytes(int fd, std::size_t size) {
  std::string got;
  char buffer[4096];
  // A read may bring more than is still missing, so the result can be longer than `size`; a
  // comparison for equality then also catches surplus bytes.
  while (got.size() < size) {
    pollfd ready{fd, POLLIN, 0};
    // Five seconds of silence end the loop with a short string, so a lost byte fails the
    // comparison instead of hanging the test.
    if (::poll(&ready, 1, 5000) <= 0) break;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

using testing::read_to_end;

// Distinct bytes over a long stretch, so a lost or repeated block shows.
std::string long_text(std::size_t size) {
  std::string text;
  text.reserve(size);
  for (std::size_t i = 0; text.size() < size; ++i) text += std::to_string(i) + ",";
  // The last number may overshoot, so the text is cut: for size 5 the loop stops at "0,1,2," and
  // "0,1,2" is returned.
  text.resize(size);
  return text;
}

// Turns a SystemFailure into its number, with 0 for an action that threw nothing. Other exception
// types pass through and fail the test by themselves.
int failure_number(const std::function<void()>& action) {
  try {
    action();
  } catch (const SystemFailure& failure) {
    return failure.number;
  }
  return 0;
}

class Ports : public ::testing::Test {
 protected:
  std::unique_ptr<Port> open(const std::string& name, std::function<void()> before_block = {}) {
    return opener_.open(PortRequest{name, "job.txt", std::move(before_block)});
  }
  // If the open succeeds after all, the port is destroyed at once, since nothing keeps the
  // returned pointer, and the result is 0.
  int open_failure(const std::string& name) {
    return failure_number([&] { open(name); });
  }

  testing::TempDir dir_;
  // Tests that expect a timeout build their own opener with 200 ms instead of sitting through
  // these ten seconds.
  SystemPortOpener opener_{milliseconds(10'000)};
};

TEST_F(Ports, AFilePortReceivesExactlyTheBytes) {
  const std::string out = dir_ / "out.prn";
  const std::string big = long_text(300'000);
  auto port = open(out);
  port->write(all_byte_values());
  port->write("\r\n");
  port->write(big);
  port->write("end");
  port->finish();
  EXPECT_EQ(read_file(out), all_byte_values() + "\r\n" + big + "end");
}

// One row: what the file holds beforehand, whether replacing it was asked for, and whether the
// open should succeed. The rows accept a file that is empty or whose very first byte is ESC; an
// ESC further in, even after one blank, does not count unless `replace` is set.
struct ExistingFileCase {
  const char* name;
  std::string contents;
  bool replace;  // --output
  bool written;  // else refused, and the file keeps every byte
};

class ExistingFilePort : public ::testing::TestWithParam<ExistingFileCase> {
 protected:
  testing::TempDir dir_;
  SystemPortOpener opener_{milliseconds(10'000)};
};

TEST_P(ExistingFilePort, IsEmptiedOnlyWhenItHoldsNothingOrAPrintStream) {
  const ExistingFileCase& c = GetParam();
  const std::string out = dir_.write_file("out.prn", c.contents);
  PortRequest request{out, "job.txt", {}};
  request.output_file = c.replace;
  // Declared outside the lambda so that the port outlives the call and can still be written to
  // below.
  std::unique_ptr<Port> port;
  const int number = failure_number([&] { port = opener_.open(request); });
  if (!c.written) {
    EXPECT_EQ(number, error_number::kNotAPrintFile);
    // A refusal has to come before any truncation, or the old contents would already be gone.
    EXPECT_EQ(read_file(out), c.contents);
    return;
  }
  ASSERT_EQ(number, 0);
  // Nothing has been written yet, so it is the open itself that empties the file.
  EXPECT_EQ(read_file(out), "");
  port->write("new");
  port->finish();
  EXPECT_EQ(read_file(out), "new");
}

// ESC stands in a literal of its own because a hex escape takes in every hex digit that follows:
// written together, \x1bE would be read as the single value 0x1BE. The row names end up in the
// test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Contents, ExistingFilePort,
                         ::testing::Values(ExistingFileCase{"Empty", "", false, true},
                                           ExistingFileCase{"PrintStream",
                                                            "\x1b"
                                                            "E old job",
                                                            false, true},
                                           ExistingFileCase{"LoneEsc", "\x1b", false, true},
                                           ExistingFileCase{"Text", "old contents", false, false},
                                           ExistingFileCase{"TextWithEscLater",
                                                            "a\x1b"
                                                            "E",
                                                            false, false},
                                           ExistingFileCase{"LeadingBlankThenEsc",
                                                            " \x1b"
                                                            "E",
                                                            false, false},
                                           ExistingFileCase{"TextReplacedOnRequest", "old contents",
                                                            true, true},
                                           ExistingFileCase{"PrintStreamReplacedOnRequest",
                                                            "\x1b"
                                                            "E",
                                                            true, true}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Ports, AMissingFileIsCreated) {
  const std::string out = dir_ / "new.prn";
  auto port = open(out);
  port->write("new");
  port->finish();
  EXPECT_EQ(read_file(out), "new");
}

TEST_F(Ports, FlushHandsEverythingOver) {
  const std::string out = dir_ / "out.prn";
  auto port = open(out);
  for (int i = 0; i < 100; ++i) port->write("line\r\n");
  port->flush();
  // 100 writes of the 6 bytes "line\r\n" make 600. The file is read while the port is still open,
  // so flush alone must have delivered them.
  EXPECT_EQ(read_file(out).size(), 600u);
  port->finish();
}

TEST_F(Ports, CancelHandsOverWhatIsGatheredAndReleasesThePort) {
  const std::string out = dir_ / "out.prn";
  auto port = open(out);
  port->write("gathered");
  port->cancel();
  EXPECT_EQ(read_file(out), "gathered");
  // Just the fact of a failure is fixed here, not its number.
  EXPECT_NE(failure_number([&] { port->write("more"); }), 0);
  port->cancel();  // a second time does nothing
}

TEST_F(Ports, ADevicePortNamedByPathOrDosNameWorks) {
  for (const std::string name : {"NUL", "nul:", "/dev/null"}) {
    auto port = open(name);
    port->write(all_byte_values());
    EXPECT_NO_THROW(port->finish()) << name;
  }
}

// On Linux, /dev/full answers a write with ENOSPC. The three blocks make that failure come out at
// each place where bytes are handed over: at flush, at finish, and inside a write too long to be
// held back.
TEST_F(Ports, AFullDeviceIsOutOfPaper) {
  {
    auto port = open("/dev/full");
    port->write("x");
    EXPECT_EQ(failure_number([&] { port->flush(); }), 27);
  }
  {
    auto port = open("/dev/full");
    port->write("x");
    EXPECT_EQ(failure_number([&] { port->finish(); }), 27);
  }
  {
    auto port = open("/dev/full");
    EXPECT_EQ(failure_number([&] { port->write(long_text(200'000)); }), 27);
  }
}

TEST_F(Ports, AMissingDirectoryIsPathNotFound) {
  EXPECT_EQ(open_failure(dir_ / "nodir/out.prn"), 76);
  EXPECT_FALSE(path_exists(dir_ / "nodir"));
  // A plain file in the middle of the path gives ENOTDIR where the missing directory gave ENOENT;
  // both must end as 76.
  const std::string plain = dir_.write_file("plain", "x");
  EXPECT_EQ(open_failure(plain + "/out.prn"), 76);
}

TEST_F(Ports, ADirectoryOrARefusedPlaceIsAnAccessError) {
  ::mkdir((dir_ / "folder").c_str(), 0755);
  EXPECT_EQ(open_failure(dir_ / "folder"), 75);
  struct stat info {};
  if (::stat("/sys", &info) == 0 && S_ISDIR(info.st_mode)) {
    // sysfs refuses new files, whoever asks.
    EXPECT_EQ(open_failure("/sys/tolvern-port-test.prn"), 75);
  }
  // Root passes over permission bits, so the read-only directory would refuse it nothing.
  if (::geteuid() != 0) {
    ::mkdir((dir_ / "locked").c_str(), 0555);
    EXPECT_EQ(open_failure(dir_ / "locked/out.prn"), 75);
  }
}

// Runs a test with the temporary directory as working directory, so that a relative name creating
// a file would show there. The working directory belongs to the whole process, so it has to be put
// back for the tests that follow.
class InDirectory : public Ports {
 protected:
  void SetUp() override {
    char cwd[PATH_MAX];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    saved_ = cwd;
    ASSERT_EQ(::chdir(dir_.path().c_str()), 0);
  }
  // gtest calls this before it destroys the fixture, so the process has left the directory by the
  // time `dir_` goes.
  void TearDown() override { ASSERT_EQ(::chdir(saved_.c_str()), 0); }

 private:
  std::string saved_;
};

TEST_F(InDirectory, ADriveNameIsUnavailableAndMakesNoFile) {
  // These would all be valid file names on a POSIX system, so without a rule of its own the port
  // would quietly print into a file called "C:".
  for (const std::string name : {"C:", "c: ", "PT1L:", "COM9:"}) {
    EXPECT_EQ(open_failure(name), 68) << name;
  }
  EXPECT_FALSE(path_exists("C:"));
  EXPECT_FALSE(path_exists("c:"));
  EXPECT_FALSE(path_exists("PT1L:"));
}

TEST_F(InDirectory, APlainNameIsAFileHere) {
  auto port = open("out.prn");
  port->write("abc");
  port->finish();
  EXPECT_EQ(read_file(dir_ / "out.prn"), "abc");
}

TEST_F(Ports, AMissingDeviceIsNeverCreated) {
  const std::string device = "/dev/tolvern-test-missing-lp";
  // If such a path existed already, the checks below would prove nothing, and the unlink at the
  // end would hit something the test did not make.
  ASSERT_FALSE(path_exists(device));
  // For root, an open with O_CREAT would succeed here and leave a regular file in /dev that
  // swallows the job.
  EXPECT_EQ(open_failure(device), 68);
  EXPECT_FALSE(path_exists(device));
  // Nor through a link that points at it.
  ::symlink(device.c_str(), (dir_ / "printer").c_str());
  // O_CREAT follows a dangling symbolic link and creates its target, so looking at the given name
  // alone would not be enough.
  EXPECT_EQ(open_failure(dir_ / "printer"), 68);
  EXPECT_FALSE(path_exists(device));
  ::unlink(device.c_str());  // in case either open made it after all
}

TEST_F(Ports, AnLptWithoutItsDeviceIsUnavailable) {
  // Whatever this machine has: here no device exists at all.
  SystemPortOpener no_devices(milliseconds(1'000),
                              PortNameContext{[](const std::string&) { return false; }});
  for (const std::string name : {"LPT4", "lpt4:", "PRN"}) {
    // The detail text is checked as well as the number, hence failure_of here.
    const auto failure = failure_of([&] { no_devices.open(PortRequest{name, "job.txt", {}}); });
    ASSERT_TRUE(failure) << name;
    EXPECT_EQ(failure->number, 68) << name;
    EXPECT_NE(failure->detail.find("neither /dev/usb/lp"), std::string::npos) << failure->detail;
    // The words say how to name a printer that is there.
    EXPECT_NE(failure->detail.find("name the printer: tolvern FILE socket://HOST:9100, tolvern -d "
                                   "QUEUE FILE, or tolvern-setup --port NAME"),
              std::string::npos)
        << failure->detail;
  }
}

class Fifos : public Ports {
 protected:
  void SetUp() override { ASSERT_EQ(::mkfifo(fifo_.c_str(), 0600), 0); }
  // This initializer may use `dir_` because the members of the base class are built first.
  std::string fifo_ = dir_ / "fifo";
};

TEST_F(Fifos, AReaderReceivesTheBytes) {
  // Far more than a pipe holds by default on Linux (65,536 bytes), so the port has to wait for
  // room and go on after partial writes.
  const std::string text = long_text(500'000);
  std::string received;
  std::thread reader([&] {
    // Opening a FIFO for reading blocks until a writer opens it, so this must happen on a thread
    // of its own.
    const UniqueFd fd(::open(fifo_.c_str(), O_RDONLY));
    received = read_to_end(fd.get());
  });
  auto port = open(fifo_);
  port->write(all_byte_values());
  port->write(text);
  // The reader runs until end of file, which it gets once the writing end is closed. If finish
  // left that end open, the join below would never return.
  port->finish();
  reader.join();
  EXPECT_EQ(received, all_byte_values() + text);
}

TEST_F(Fifos, NoReaderWithinTheTimeoutIsADeviceTimeout) {
  SystemPortOpener quick(milliseconds(200));
  int blocked = 0;
  const int number = failure_number([&] {
    quick.open(PortRequest{fifo_, "job.txt", [&] { ++blocked; }});
  });
  EXPECT_EQ(number, 24);
  // The callback runs once for the whole wait, not once for each look at the FIFO.
  EXPECT_EQ(blocked, 1);
}

TEST_F(Fifos, AReaderThatTakesNothingIsADeviceTimeout) {
  // With O_NONBLOCK the reading end opens without a writer, so the test can hold it on its own
  // thread and simply never read.
  const UniqueFd reader(::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK));
  ASSERT_TRUE(reader);
  SystemPortOpener quick(milliseconds(200));
  int blocked = 0;
  auto port = quick.open(PortRequest{fifo_, "job.txt", [&] { ++blocked; }});
  // A reader is already there, so opening had nothing to wait for; the one call counted below
  // belongs to the write.
  EXPECT_EQ(blocked, 0);
  EXPECT_EQ(failure_number([&] { port->write(long_text(1'000'000)); }), 24);
  EXPECT_EQ(blocked, 1);
}

TEST_F(Fifos, AReaderThatWentAwayIsAnIoError) {
  struct sigaction ignore {};
  // Writing to a pipe without readers raises SIGPIPE, which ends the process by default. Ignoring
  // it lets the write return EPIPE; the previous handling is put back at the end.
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  ::sigaction(SIGPIPE, &ignore, &previous);
  auto reader = std::make_unique<UniqueFd>(::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK));
  auto port = open(fifo_);
  // The reader may go only after the port is open, since the open itself needs one. The short
  // write is merely gathered, so the failure shows at the flush.
  reader.reset();
  port->write("abc");
  EXPECT_EQ(failure_number([&] { port->flush(); }), 57);
  ::sigaction(SIGPIPE, &previous, nullptr);
}

TEST_F(Ports, ALocalSocketReceivesTheBytes) {
  const std::string path = dir_ / "printer.sock";
  const UniqueFd server(::socket(AF_UNIX, SOCK_STREAM, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address was zeroed, so copying one byte less than the field holds keeps the terminating
  // zero. A longer path would be cut off silently.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(server.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Once the socket listens, the kernel queues a connection even if the peer thread has not
  // reached accept yet.
  ASSERT_EQ(::listen(server.get(), 1), 0);
  std::string received;
  std::thread peer([&] {
    const UniqueFd connection(::accept(server.get(), nullptr, nullptr));
    received = read_to_end(connection.get());
  });
  const std::string text = long_text(400'000);
  auto port = open(path);
  port->write(text);
  port->finish();
  peer.join();
  EXPECT_EQ(received, text);
}

// The port opens the slave side as it would a serial line, while the test plays the printer on the
// master side.
class PseudoTerminal : public Ports {
 protected:
  void SetUp() override {
    master_ = UniqueFd(::posix_openpt(O_RDWR | O_NOCTTY));
    ASSERT_TRUE(master_);
    // The slave can be opened only after grantpt and unlockpt have been called on the master.
    ASSERT_EQ(::grantpt(master_.get()), 0);
    ASSERT_EQ(::unlockpt(master_.get()), 0);
    // ptsname may return a static buffer, so the name is copied at once.
    slave_path_ = ::ptsname(master_.get());
    // Held open so the line keeps the settings the port gives it.
    slave_ = UniqueFd(::open(slave_path_.c_str(), O_RDWR | O_NOCTTY));
    ASSERT_TRUE(slave_);
  }
  UniqueFd master_;
  UniqueFd slave_;
  std::string slave_path_;
};

TEST_F(PseudoTerminal, IsRawWithXonXoffAnd9600Baud8N1) {
  termios before{};
  ASSERT_EQ(::tcgetattr(slave_.get(), &before), 0);
  // Otherwise the OPOST check below could pass on a terminal that was raw from the start.
  ASSERT_NE(before.c_oflag & OPOST, 0u) << "a new terminal is expected to process output";
  auto port = open(slave_path_);
  termios mode{};
  // The settings belong to the terminal and not to a descriptor, so `slave_` shows what the port
  // set through its own.
  ASSERT_EQ(::tcgetattr(slave_.get(), &mode), 0);
  EXPECT_EQ(mode.c_oflag & OPOST, 0u);
  EXPECT_EQ(mode.c_oflag & ONLCR, 0u);
  EXPECT_NE(mode.c_iflag & IXON, 0u);
  EXPECT_EQ(mode.c_cflag & (CLOCAL | CREAD), tcflag_t{CLOCAL | CREAD});
  EXPECT_EQ(mode.c_cflag & CSIZE, tcflag_t{CS8});
  EXPECT_EQ(mode.c_cflag & (PARENB | CSTOPB), 0u);
  EXPECT_EQ(mode.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_EQ(::cfgetospeed(&mode), speed_t{B9600});
  port->finish();
}

TEST_F(PseudoTerminal, EveryByteArrivesUnchanged) {
  auto port = open(slave_path_);
  // The line feeds matter most: with output processing on, ONLCR would turn each one into CR LF.
  const std::string bytes = all_byte_values() + "\n\r\n" + all_byte_values();
  port->write(bytes);
  port->finish();
  EXPECT_EQ(read_bytes(master_.get(), bytes.size()), bytes);
}

// A serial printer's answers come back on the line, opened for reading too
// when the printer is to be heard.
TEST_F(PseudoTerminal, AHeardLineReadsWhatThePrinterSends) {
  auto port = opener_.open(PortRequest{
      .name = slave_path_, .job_name = "job.txt", .before_block = {}, .hear_printer = true});
  ASSERT_TRUE(port->hears_printer());
  port->write("job\f");
  port->flush();
  EXPECT_EQ(read_bytes(master_.get(), 4), "job\f");
  ASSERT_EQ(::write(master_.get(), "@PJL\r\n\f", 7), 7);
  PrinterWords heard;
  // The answer may come in pieces, so the looks are added up until all 7 bytes are there, for at
  // most 50 times 100 ms.
  for (int look = 0; look < 50 && heard.bytes.size() < 7; ++look) {
    heard.bytes += port->listen(milliseconds(100)).bytes;
  }
  // Raw: the CR is not turned into an LF.
  EXPECT_EQ(heard.bytes, "@PJL\r\n\f");
  port->finish();
}

// Only a printer device or a line can answer; a file, another device and a
// port that was not asked to hear say nothing, at once.
TEST_F(PseudoTerminal, PortsThatHearNothing) {
  const std::string file = dir_.path() + "/out.pcl";
  for (const auto& [name, hear] : {std::pair{file, true}, std::pair{std::string("/dev/null"), true},
                                   std::pair{slave_path_, false}}) {
    SCOPED_TRACE(name);
    auto port = opener_.open(
        PortRequest{.name = name, .job_name = "job.txt", .before_block = {}, .hear_printer = hear});
    EXPECT_FALSE(port->hears_printer());
    // The long limit shows a port that waits although it hears nothing: the test would stall for a
    // minute.
    const PrinterWords heard = port->listen(milliseconds(60'000));
    EXPECT_EQ(heard.bytes, "");
    EXPECT_TRUE(heard.closed);
    port->finish();
  }
}

TEST(FdPortGathering, SmallWritesWaitForTheFlush) {
  int ends[2];
  // Non-blocking, so that the probe of an empty pipe returns -1 at once instead of waiting.
  ASSERT_EQ(::pipe2(ends, O_NONBLOCK), 0);
  const UniqueFd read_end(ends[0]);
  FdPortConfig config;
  config.name = "pipe";
  // With a fixed clock no hold time can run out, however slowly the test runs.
  config.now = [] { return Clock::time_point{}; };  // time stands still
  FdPort port{UniqueFd(ends[1]), std::move(config)};
  std::string expected;
  // The 1000 lines come to 4,890 bytes: 2,890 digits and 2,000 line-end bytes.
  for (int i = 0; i < 1000; ++i) {
    const std::string line = std::to_string(i) + "\r\n";
    port.write(line);
    expected += line;
  }
  char probe;
  EXPECT_EQ(::read(read_end.get(), &probe, 1), -1) << "bytes reached the pipe before the flush";
  port.flush();
  EXPECT_EQ(read_bytes(read_end.get(), expected.size()), expected);
  port.finish();
}

}  // namespace
}  // namespace tolvern
