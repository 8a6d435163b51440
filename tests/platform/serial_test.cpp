/*
 * Follows serial line settings such as "19200,N,8,1" from text to a working line. The parser is
 * tested alone first, then the termios mode made from its result, and last whole port names that
 * carry settings after a colon. Tests that need a terminal share the SerialLine fixture: ports and
 * make_terminal_raw act on the slave side, line_mode reads the settings back, and read_master
 * collects the bytes sent. Settings that are not understood must fail with number 68 before the
 * line is touched.
 */
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/failure_of.h"

#include <functional>
#include <optional>
#include <string>

#include "platform/device_setup.h"
#include "platform/port_opener_posix.h"
#include "platform/serial_settings.h"
#include "platform/system_failure.h"
#include "platform/unique_fd.h"
#include "support/case_names.h"
#include "temp_dir.h"

namespace tolvern {
namespace {

using std::chrono::milliseconds;
using testing::all_byte_values;

using testing::failure_of;

// The speed is the termios constant, not the number in the text, and the parity is the upper-case
// letter whatever case the text uses.
struct SettingsCase {
  std::string text;
  speed_t speed;
  char parity;
  int data_bits;
  int stop_bits;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Failed cases then show the settings text and not a dump of bytes.
void PrintTo(const SettingsCase& c, std::ostream* os) {
  *os << "\"" << c.text << "\"";
}

class LineSettingsTexts : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(LineSettingsTexts, AreUnderstood) {
  const SettingsCase& c = GetParam();
  const LineSettingsText parsed = parse_line_settings(c.text);
  // Stops the test when the text is refused, since the settings are worth comparing only after a
  // successful parse.
  ASSERT_TRUE(parsed.understood()) << parsed.problem;
  EXPECT_EQ(parsed.settings.speed, c.speed);
  EXPECT_EQ(parsed.settings.parity, c.parity);
  EXPECT_EQ(parsed.settings.data_bits, c.data_bits);
  EXPECT_EQ(parsed.settings.stop_bits, c.stop_bits);
}

// Fields that are empty or left out take their value from 9600,N,8,1, so ",,7" gives B9600, 'N',
// 7, 1. Blanks around a field and the case of the parity letter do not matter. "19" stands for
// 19200 and "11" for 110, but "50" is a speed in its own right and stays 50.
INSTANTIATE_TEST_SUITE_P(
    Table, LineSettingsTexts,
    ::testing::Values(
        SettingsCase{"", B9600, 'N', 8, 1}, SettingsCase{"  ", B9600, 'N', 8, 1},
        SettingsCase{"19200,N,8,1", B19200, 'N', 8, 1},
        SettingsCase{"9600,e,7,2", B9600, 'E', 7, 2}, SettingsCase{"2400,O,7,1", B2400, 'O', 7, 1},
        SettingsCase{"4800,M,8,1", B4800, 'M', 8, 1}, SettingsCase{"1200,s,8,2", B1200, 'S', 8, 2},
        SettingsCase{"115200", B115200, 'N', 8, 1}, SettingsCase{"38400,E", B38400, 'E', 8, 1},
        SettingsCase{",E", B9600, 'E', 8, 1}, SettingsCase{",,7", B9600, 'N', 7, 1},
        SettingsCase{",,,2", B9600, 'N', 8, 2},
        SettingsCase{" 57600 , O , 5 , 1 ", B57600, 'O', 5, 1},
        SettingsCase{"110,N,7,2", B110, 'N', 7, 2},
        // The two-digit speeds of the DOS MODE command.
        SettingsCase{"96,N,8,1", B9600, 'N', 8, 1}, SettingsCase{"19", B19200, 'N', 8, 1},
        SettingsCase{"11", B110, 'N', 8, 1}, SettingsCase{"12,E,7,1", B1200, 'E', 7, 1},
        SettingsCase{"50", B50, 'N', 8, 1}, SettingsCase{"4000000", B4000000, 'N', 8, 1}),
    [](const auto& param_info) {
      // Test names may hold only letters, digits and underscores, so a text such as "9600,e,7,2"
      // cannot serve as a name unchanged.
      return ::tolvern::test_names::case_name(param_info.index, param_info.param.text);
    });

struct BadSettingsCase {
  std::string text;
  // Matched as a substring, which leaves the rest of the wording free to change.
  std::string problem;  // a piece of the explanation
};

void PrintTo(const BadSettingsCase& c, std::ostream* os) {
  *os << "\"" << c.text << "\"";
}

class BadLineSettingsTexts : public ::testing::TestWithParam<BadSettingsCase> {};

TEST_P(BadLineSettingsTexts, AreRefusedWithTheReason) {
  const LineSettingsText parsed = parse_line_settings(GetParam().text);
  EXPECT_FALSE(parsed.understood());
  EXPECT_NE(parsed.problem.find(GetParam().problem), std::string::npos) << parsed.problem;
}

// A field has to match as a whole: "9600.0", "-9600" and "1.5" are refused, not cut down to a
// usable number. Data bits run from 5 to 8 and stop bits are 1 or 2, so the rows with 4, 9, 0 and
// 3 sit just outside. The first row is wrong in all four fields, and its explanation has to name
// at least the speed.
INSTANTIATE_TEST_SUITE_P(
    Table, BadLineSettingsTexts,
    ::testing::Values(
        BadSettingsCase{"12345,X,9,3", "speed \"12345\""},
        BadSettingsCase{"fast", "speed \"fast\""}, BadSettingsCase{"-9600", "speed \"-9600\""},
        BadSettingsCase{"9600.0", "speed \"9600.0\""}, BadSettingsCase{"0", "speed \"0\""},
        BadSettingsCase{"9600,X", "parity \"X\""}, BadSettingsCase{"9600,NO", "parity \"NO\""},
        BadSettingsCase{"9600,N,9", "data bits \"9\""},
        BadSettingsCase{"9600,N,4", "data bits \"4\""},
        BadSettingsCase{"9600,N,eight", "data bits \"eight\""},
        BadSettingsCase{"9600,N,8,3", "stop bits \"3\""},
        BadSettingsCase{"9600,N,8,0", "stop bits \"0\""},
        BadSettingsCase{"9600,N,8,1.5", "stop bits \"1.5\""},
        BadSettingsCase{"9600,N,8,1,P", "more than four fields"}),
    [](const auto& param_info) {
      return ::tolvern::test_names::case_name(param_info.index, param_info.param.text);
    });

// The throwing form of the parser. Its message has to name the device, quote the refused text and
// show an example of valid settings.
TEST(RequiredLineSettings, TextThatIsNotUnderstoodIsAnUnavailableDevice) {
  const auto failure = failure_of([] { require_line_settings("12345,X,9,3", "/dev/ttyS0"); });
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->number, 68);
  EXPECT_NE(failure->detail.find("/dev/ttyS0"), std::string::npos) << failure->detail;
  EXPECT_NE(failure->detail.find("\"12345,X,9,3\""), std::string::npos) << failure->detail;
  EXPECT_NE(failure->detail.find("19200,N,8,1"), std::string::npos) << failure->detail;
  EXPECT_EQ(require_line_settings("19200,E,7,2", "/dev/ttyS0").speed, speed_t{B19200});
}

// A pseudo-terminal stands in for the serial line; its slave side is held
// open so the line keeps the settings the port gives it.
class SerialLine : public ::testing::Test {
 protected:
  // grantpt and unlockpt have to come before the slave is opened. Each step is asserted because
  // the next one uses its result.
  void SetUp() override {
    master_ = UniqueFd(::posix_openpt(O_RDWR | O_NOCTTY));
    ASSERT_TRUE(master_);
    ASSERT_EQ(::grantpt(master_.get()), 0);
    ASSERT_EQ(::unlockpt(master_.get()), 0);
    slave_path_ = ::ptsname(master_.get());
    slave_ = UniqueFd(::open(slave_path_.c_str(), O_RDWR | O_NOCTTY));
    ASSERT_TRUE(slave_);
  }

  termios line_mode() const {
    termios mode{};
    // The fatal ASSERT macros work only in functions that return void, so this one records the
    // failure and the caller gets a zeroed mode.
    EXPECT_EQ(::tcgetattr(slave_.get(), &mode), 0);
    return mode;
  }

  // Gives up after five seconds without data and returns what it has, so lost bytes end in a
  // failed comparison and not in a hang.
  std::string read_master(std::size_t size) const {
    std::string got;
    char buffer[4096];
    while (got.size() < size) {
      pollfd ready{master_.get(), POLLIN, 0};
      if (::poll(&ready, 1, 5000) <= 0) break;
      const ssize_t n = ::read(master_.get(), buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }

  std::unique_ptr<Port> open(const std::string& name) {
    return opener_.open(PortRequest{name, "job.txt", {}});
  }

  UniqueFd master_;
  UniqueFd slave_;
  std::string slave_path_;
  SystemPortOpener opener_{milliseconds(10'000)};
};

// What a text should turn into, as termios bits: size is one of the CS constants, and a parity of
// 0 means that no parity bit is set.
struct AppliedCase {
  std::string text;
  speed_t speed;
  tcflag_t size;
  tcflag_t parity;  // PARENB, PARODD and CMSPAR as they are to be set
  bool two_stop_bits;
};

void PrintTo(const AppliedCase& c, std::ostream* os) {
  *os << "\"" << c.text << "\"";
}

// SerialLine also serves plain TEST_F tests, so the parameter is mixed in here and not in the
// fixture itself.
class AppliedSettings : public SerialLine, public ::testing::WithParamInterface<AppliedCase> {};

// The part of the mode that does not depend on the settings text. Both parameterised tests and the
// port test use it, so a flag added here is checked for a mode built in memory as well as for one
// read back from a line.
void expect_printer_line(const termios& mode) {
  // Raw, the receiver on, the modem lines ignored, XON/XOFF obeyed.
  EXPECT_EQ(mode.c_oflag & OPOST, 0u);
  // With these off, no input byte is taken as a line ending, a signal key or an editing key, and
  // none is echoed.
  EXPECT_EQ(mode.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(mode.c_cflag & (CLOCAL | CREAD), tcflag_t{CLOCAL | CREAD});
  EXPECT_EQ(mode.c_cflag & CRTSCTS, 0u);
  EXPECT_NE(mode.c_iflag & IXON, 0u);
  // Bytes coming from the device keep their value too: CR and NL are not exchanged and the eighth
  // bit is not stripped.
  EXPECT_EQ(mode.c_iflag & (ICRNL | INLCR | ISTRIP), 0u);
}

TEST_P(AppliedSettings, MakeThePrinterLineMode) {
  const AppliedCase& c = GetParam();
  termios mode = line_mode();  // a new terminal's mode, with output processing on
  // The starting mode must have output processing on, or finding it off later would prove nothing.
  ASSERT_NE(mode.c_oflag & OPOST, 0u);
  // Only changes the termios value in memory. The terminal is left alone, which is why data bits
  // and parity can be checked here in full.
  set_printer_line_mode(mode, require_line_settings(c.text, slave_path_));
  EXPECT_EQ(::cfgetospeed(&mode), c.speed);
  EXPECT_EQ(::cfgetispeed(&mode), c.speed);
  EXPECT_EQ(mode.c_cflag & CSIZE, c.size);
  EXPECT_EQ(mode.c_cflag & (PARENB | PARODD | CMSPAR), c.parity);
  EXPECT_EQ((mode.c_cflag & CSTOPB) != 0, c.two_stop_bits);
  expect_printer_line(mode);
}

// Sends the same cases through the descriptor and reads the result back from the terminal.
TEST_P(AppliedSettings, ReachTheLine) {
  const AppliedCase& c = GetParam();
  make_terminal_raw(slave_.get(), require_line_settings(c.text, slave_path_), slave_path_);
  const termios mode = line_mode();
  EXPECT_EQ(::cfgetospeed(&mode), c.speed);
  EXPECT_EQ((mode.c_cflag & CSTOPB) != 0, c.two_stop_bits);
  // A pseudo-terminal keeps 8 data bits and no parity whatever it is told,
  // so those are seen in the mode made for it (above), not here.
  expect_printer_line(mode);
}

// Mark and space parity both need CMSPAR, and PARODD tells them apart: 'M' sets it and 'S' does
// not. "115200,N,5" leaves out the stop bits and so gets one.
INSTANTIATE_TEST_SUITE_P(
    Table, AppliedSettings,
    ::testing::Values(AppliedCase{"", B9600, CS8, 0, false},
                      AppliedCase{"19200,N,8,1", B19200, CS8, 0, false},
                      AppliedCase{"9600,E,7,2", B9600, CS7, PARENB, true},
                      AppliedCase{"2400,O,7,1", B2400, CS7, PARENB | PARODD, false},
                      AppliedCase{"4800,M,8,1", B4800, CS8, PARENB | PARODD | CMSPAR, false},
                      AppliedCase{"1200,S,6,2", B1200, CS6, PARENB | CMSPAR, true},
                      AppliedCase{"115200,N,5", B115200, CS5, 0, false}),
    [](const auto& param_info) {
      return ::tolvern::test_names::case_name(param_info.index, param_info.param.text);
    });

// The text after the colon is taken as settings because the path before it names a terminal. 19200
// and two stop bits both differ from the defaults, so a port that ignored the text would be
// caught.
TEST_F(SerialLine, SettingsAfterADevicePathAreApplied) {
  auto port = open(slave_path_ + ":19200,E,7,2");
  const termios mode = line_mode();
  EXPECT_EQ(::cfgetospeed(&mode), speed_t{B19200});
  EXPECT_NE(mode.c_cflag & CSTOPB, 0u);
  expect_printer_line(mode);
  port->finish();
}

// Seven data bits are asked for, yet all eight come through, since a pseudo-terminal does not
// narrow the data. The two bytes at the end are the XON and XOFF codes, which have to pass as data
// when the port sends them.
TEST_F(SerialLine, EveryByteValueArrivesUnchanged) {
  auto port = open(slave_path_ + ":9600,N,7,1");
  const std::string bytes = all_byte_values() + "\n\r\n\r" + all_byte_values() + "\x11\x13";
  port->write(bytes);
  port->finish();
  EXPECT_EQ(read_master(bytes.size()), bytes);
}

// Comparing the mode before and after shows that the text is checked before the line is set up,
// not merely that the open fails.
TEST_F(SerialLine, SettingsThatAreNotUnderstoodOpenNothing) {
  const termios before = line_mode();
  const auto failure = failure_of([&] { open(slave_path_ + ":12345,X,9,3"); });
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->number, 68);
  EXPECT_NE(failure->detail.find("12345,X,9,3"), std::string::npos) << failure->detail;
  const termios after = line_mode();
  EXPECT_EQ(after.c_oflag, before.c_oflag) << "the line was set up all the same";
  EXPECT_EQ(after.c_lflag, before.c_lflag);
}

TEST(SerialPorts, AComPortWithSettingsThatAreNotUnderstoodIsUnavailable) {
  // The text is read before the device is opened, whether or not it exists.
  SystemPortOpener opener(milliseconds(1'000));
  // The three names fail in different places: in every field, in the stop bits alone, and through
  // a fifth field after four valid ones.
  for (const std::string name : {"COM1:12345,X,9,3", "com2:9600,N,8,3", "COM4:96,N,8,1,P"}) {
    const auto failure = failure_of([&] { opener.open(PortRequest{name, "job.txt", {}}); });
    ASSERT_TRUE(failure) << name;
    EXPECT_EQ(failure->number, 68) << name;
    EXPECT_NE(failure->detail.find("not understood"), std::string::npos) << failure->detail;
  }
}

// /dev/null exists and the settings are valid, so the refusal can only come from the device not
// being a terminal.
TEST(SerialPorts, SettingsAfterADeviceThatIsNoSerialLineAreRefused) {
  SystemPortOpener opener(milliseconds(1'000));
  const auto failure = failure_of([&] {
    opener.open(PortRequest{"/dev/null:9600,N,8,1", "job.txt", {}});
  });
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->number, 68);
  EXPECT_NE(failure->detail.find("no serial line"), std::string::npos) << failure->detail;
}

// Nothing called "out" exists in the new directory, so the colon and what follows belong to the
// file name. The whole string, "out:9600,N,8,1", is the name of the file that gets created.
TEST(SerialPorts, APathWithAColonThatNamesNoDeviceIsAFile) {
  testing::TempDir dir;
  SystemPortOpener opener(milliseconds(1'000));
  const std::string path = dir / "out:9600,N,8,1";
  auto port = opener.open(PortRequest{path, "job.txt", {}});
  port->write("abc");
  port->finish();
  EXPECT_EQ(testing::read_file(path), "abc");
}

}  // namespace
}  // namespace tolvern
