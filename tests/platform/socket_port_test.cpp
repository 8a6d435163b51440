/*
 * Runs the raw TCP port against receivers on the loopback address, where a lambda decides how the
 * printer behaves: it reads to the end, stops early, stays silent, talks back or keeps the
 * connection open. A test makes sure the receiver listens, tells it how to serve, then opens,
 * writes and finishes the port, and looks at the received bytes last. The fixture counts the calls
 * made before a blocking wait, which shows whether the port waited. The tables at the end need no
 * network: they check how an address is split, which options it may carry and how a bad option
 * value is reported.
 */
#include "platform/socket_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/bytes.h"

#include "support/failure_of.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "loopback_receiver.h"
#include "platform/port_opener_posix.h"
#include "platform/system_failure.h"
#include "platform/unique_fd.h"
#include "support/case_names.h"
#include "temp_dir.h"

namespace tolvern {
namespace {

using std::chrono::milliseconds;
using testing::all_byte_values;
using testing::closed_port;
using testing::ClosedPort;
using testing::Receiver;

// Joins rising numbers with commas and cuts the text to exactly `size` bytes, so size 4 gives
// "0,1,". Lost, doubled or swapped blocks change such a text, while a repeated filler could hide
// them.
std::string long_text(std::size_t size) {
  std::string text;
  text.reserve(size);
  for (std::size_t i = 0; text.size() < size; ++i) text += std::to_string(i) + ",";
  text.resize(size);
  return text;
}

using testing::failure_of;

// Gives 0 when nothing was thrown, so a comparison with 0 is enough where any failure will do.
int failure_number(const std::function<void()>& action) {
  const auto failure = failure_of(action);
  return failure ? failure->number : 0;
}

using testing::read_to_end;

std::string read_up_to(int fd, std::size_t size) {
  std::string got;
  char buffer[65536];
  while (got.size() < size) {
    // Never asks for more than is missing, so later bytes stay unread in the socket. The test of
    // the dropped job end depends on this.
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, size - got.size()));
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

// SIGPIPE as a program that has not asked for anything gets it: it ends
// the process.
class DefaultSigpipe {
 public:
  // The handling of SIGPIPE is inherited and shared by the process. If it happened to be ignored,
  // a port that raises the signal would go unnoticed, so the default is forced for the life of
  // this object.
  DefaultSigpipe() {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(SIGPIPE, &fallback, &previous_);
  }
  ~DefaultSigpipe() { ::sigaction(SIGPIPE, &previous_, nullptr); }

 private:
  struct sigaction previous_ {};
};

class SocketPorts : public ::testing::Test {
 protected:
  // Goes to open_socket_port directly and not through the opener, so that a test can shorten
  // single timeouts.
  std::unique_ptr<Port> open(const std::string& address, SocketTimeouts timeouts = {}) {
    return open_socket_port(address, waits_, timeouts);
  }
  // The callback refers to this fixture, so copies of these settings add to the same counter.
  WaitSettings waits_{milliseconds(10'000), [this] { ++blocked_; }};
  int blocked_ = 0;
};

TEST_F(SocketPorts, APrinterReceivesExactlyTheBytesOfTheJob) {
  Receiver printer;
  ASSERT_TRUE(printer.listening());
  printer.serve([&](int connection) { printer.bytes = read_to_end(connection); });
  const std::string big = long_text(3'000'000);
  SystemPortOpener opener(milliseconds(10'000));
  // Goes through the opener, with the scheme in capitals to show that its case does not matter.
  auto port = opener.open(PortRequest{"SOCKET://" + printer.address(), "job.txt", {}});
  port->write(all_byte_values());
  for (int i = 0; i < 1000; ++i) port->write("line " + std::to_string(i) + "\r\n");
  // A flush in the middle must neither end the job nor disturb the order of what follows.
  port->flush();
  port->write(big);
  port->write("\f\r\n");
  port->finish();
  std::string expected = all_byte_values();
  for (int i = 0; i < 1000; ++i) expected += "line " + std::to_string(i) + "\r\n";
  expected += big + "\f\r\n";
  EXPECT_EQ(printer.received(), expected);
}

TEST_F(SocketPorts, AnIpv6PrinterIsReachedByItsBracketedAddress) {
  Receiver printer(AF_INET6);
  if (!printer.listening()) GTEST_SKIP() << "no IPv6 loopback here";
  printer.serve([&](int connection) { printer.bytes = read_to_end(connection); });
  // The trailing slash, as a URI may have it, must not become part of the address.
  auto port = open(printer.address() + "/");
  port->write(all_byte_values());
  port->finish();
  EXPECT_EQ(printer.received(), all_byte_values());
}

TEST_F(SocketPorts, FinishWaitsUntilThePrinterHasClosed) {
  Receiver printer;
  ASSERT_TRUE(printer.listening());
  printer.serve([&](int connection) {
    printer.bytes = read_to_end(connection);
    // A printer that takes its time to close once it has read everything.
    std::this_thread::sleep_for(milliseconds(300));
  });
  auto port = open(printer.address());
  port->write("the whole job");
  port->finish();
  // Had finish merely shut the sending side, the printer would still be in its 300 ms sleep and
  // not yet closed.
  EXPECT_TRUE(printer.closed()) << "finish returned before the printer closed";
  EXPECT_EQ(printer.received(), "the whole job");
}

TEST_F(SocketPorts, APrinterThatKeepsTheConnectionOpenHasTheJobOnceItHasEveryByte) {
  Receiver printer;
  ASSERT_TRUE(printer.listening());
  const std::string job = long_text(200'000);
  printer.serve([&](int connection) {
    printer.bytes = read_up_to(connection, job.size());
    printer.hold_until_released();
  });
  SocketTimeouts timeouts;
  // The printer does not close before release(), so this wait is certain to run out.
  timeouts.close = milliseconds(200);
  auto port = open(printer.address(), timeouts);
  // Opening may already have counted a wait; from here the counter covers the write and the
  // finish.
  blocked_ = 0;
  port->write(job);
  // Running out of the close wait is no failure here, because the printer has read the whole job.
  EXPECT_NO_THROW(port->finish());
  EXPECT_GE(blocked_, 1) << "the screen is drawn before the wait";
  printer.release();
  EXPECT_EQ(printer.received(), job);
}

TEST_F(SocketPorts, WaitEofFalseEndsTheJobWithoutWaitingForThePrintersClose) {
  Receiver printer;
  ASSERT_TRUE(printer.listening());
  const std::string job = long_text(20'000);
  printer.serve([&](int connection) {
    printer.bytes = read_up_to(connection, job.size());
    printer.hold_until_released();
  });
  SocketTimeouts timeouts;
  timeouts.close = milliseconds(60'000);  // a wait for the close would hold the test up
  auto port = open(printer.address() + "?waiteof=false", timeouts);
  port->write(job);
  // Reset after the write, which may itself have waited for room, so that only finish is measured.
  blocked_ = 0;
  EXPECT_NO_THROW(port->finish());
  EXPECT_EQ(blocked_, 0) << "finish waited for the printer";
  printer.release();
  EXPECT_EQ(printer.received(), job);
}

TEST_F(SocketPorts, WhatThePrinterSendsBackIsReadAndDropped) {
  Receiver printer;
  ASSERT_TRUE(printer.listening());
  // More than the socket buffers are expected to hold, so the talker gets stuck unless the port
  // keeps reading. The printer then would not close either.
  const std::string status(4'000'000, 'S');
  std::atomic<bool> all_sent{false};
  printer.serve([&](int connection) {
    // The printer talks back while it reads, and closes only once all its
    // status bytes are gone.
    std::thread talker([&] {
      std::string_view rest = status;
      while (!rest.empty()) {
        // If the port goes away early, send returns an error instead of raising SIGPIPE, and
        // `all_sent` stays false.
        const ssize_t sent = ::send(connection, rest.data(), rest.size(), MSG_NOSIGNAL);
        if (sent <= 0) return;
        rest.remove_prefix(static_cast<std::size_t>(sent));
      }
      all_sent = true;
    });
    printer.bytes = read_to_end(connection);
    // Joined before the lambda returns, because the talker still uses the connection and the
    // status string.
    talker.join();
  });
  SocketTimeouts timeouts;
  timeouts.close = milliseconds(5'000);
  auto port = open(printer.address(), timeouts);
  const std::string job = long_text(1'000'000);
  port->write(job);
  port->finish();
  EXPECT_TRUE(all_sent) << "the status bytes were never read";
  EXPECT_EQ(printer.received(), job);
}

// Listens until the printer has said `words` or has closed, at most 10 s.
PrinterWords listen_for(Port& port, std::string_view words) {
  PrinterWords heard;
  // The search runs over everything heard so far, so words split between two looks are still
  // found.
  for (int look = 0; look < 100 && heard.bytes.find(words) == std::string::npos && !heard.closed;
       ++look) {
    PrinterWords more = port.listen(milliseconds(100));
    heard.bytes += more.bytes;
    heard.closed = more.closed;
  }
  return heard;
}

// A printer that answers once it has read the job's last bytes, and sees
// whether the port had shut its sending side by then.
TEST_F(SocketPorts, AHeardPrinterIsReadBeforeTheSendingSideIsShut) {
  Receiver printer;
  ASSERT_TRUE(printer.listening());
  std::atomic<bool> shut_before_the_answer{false};
  printer.serve([&](int connection) {
    // "the job\f" is 8 bytes, so the printer goes on exactly when it has the whole job.
    printer.bytes = read_up_to(connection, 8);
    // Leaves the port time to shut its sending side, if it were going to, before the probe looks.
    std::this_thread::sleep_for(milliseconds(200));
    char probe = 0;
    // recv returns 0 when the peer has shut its side. While that side is open and silent,
    // MSG_DONTWAIT makes it return -1 instead of blocking.
    shut_before_the_answer = ::recv(connection, &probe, 1, MSG_DONTWAIT) == 0;
    ::send(connection, "@PJL END\f", 9, MSG_NOSIGNAL);
    read_to_end(connection);
  });
  auto port = open_socket_port(printer.address(), waits_, {}, true);
  ASSERT_TRUE(port->hears_printer());
  // No flush follows, and the printer says nothing before it has all 8 bytes, so they must reach
  // it without one.
  port->write("the job\f");
  const PrinterWords heard = listen_for(*port, "@PJL END\f");
  EXPECT_EQ(heard.bytes, "@PJL END\f");
  EXPECT_FALSE(heard.closed);
  port->finish();
  EXPECT_EQ(printer.received(), "the job\f");
  EXPECT_FALSE(shut_before_the_answer) << "the port shut its side before it listened";
}

// What the printer says while the port waits for room is kept for listen,
// not dropped; a port that does not hear drops it as before.
TEST_F(SocketPorts, WordsSentWhileTheJobIsWrittenAreKept) {
  for (const bool hear : {true, false}) {
    SCOPED_TRACE(hear ? "heard" : "not heard");
    Receiver printer;
    ASSERT_TRUE(printer.listening());
    printer.serve([&](int connection) {
      ::send(connection, "@PJL START\f", 11, MSG_NOSIGNAL);
      // Slow enough that the port must wait for room more than once.
      std::this_thread::sleep_for(milliseconds(300));
      printer.bytes = read_to_end(connection);
    });
    auto port = open_socket_port(printer.address(), waits_, {}, hear);
    EXPECT_EQ(port->hears_printer(), hear);
    // Large enough that the write has to wait while the printer sleeps, which is when its words
    // arrive.
    const std::string job = long_text(8'000'000);
    port->write(job);
    const PrinterWords heard = port->listen(milliseconds(100));
    EXPECT_EQ(heard.bytes, hear ? "@PJL START\f" : "");
    // A port that does not hear reports closed, so a caller that loops until then stops at once.
    EXPECT_EQ(heard.closed, !hear);
    port->finish();
    EXPECT_EQ(printer.received(), job);
  }
}

TEST_F(SocketPorts, APrinterThatClosesIsHeardToHaveClosed) {
  Receiver printer;
  ASSERT_TRUE(printer.listening());
  printer.serve([&](int connection) {
    printer.bytes = read_up_to(connection, 3);
    ::send(connection, "bye", 3, MSG_NOSIGNAL);
    ::shutdown(connection, SHUT_WR);
    read_to_end(connection);
  });
  auto port = open_socket_port(printer.address(), waits_, {}, true);
  port->write("job");
  // The printer does not send these words, so the loop can end early only by hearing the close.
  const PrinterWords heard = listen_for(*port, "never said");
  EXPECT_EQ(heard.bytes, "bye");
  EXPECT_TRUE(heard.closed);
  // Once closed, listening returns at once.
  EXPECT_TRUE(port->listen(milliseconds(60'000)).closed);
  port->finish();
}

// The run ends a wait for the printer's words as it ends any wait of the port.
TEST_F(SocketPorts, ListeningEndsWhenTheRunAsks) {
  Receiver printer;
  ASSERT_TRUE(printer.listening());
  printer.serve([&](int connection) { printer.bytes = read_to_end(connection); });
  int asked = 0;
  WaitSettings waits = waits_;
  // Says no three times and yes the fourth. The wait must therefore ask again and again while it
  // lasts, and stop asking once it is told to end.
  waits.cancel_requested = [&] { return ++asked > 3; };
  auto port = open_socket_port(printer.address(), waits, {}, true);
  port->write("job");
  EXPECT_THROW(port->listen(milliseconds(60'000)), WaitCancelled);
  EXPECT_EQ(asked, 4);
  // A cancelled wait leaves the port usable: cancel still closes it, and the printer ends up with
  // the job's bytes.
  port->cancel();
  EXPECT_EQ(printer.received(), "job");
}

TEST_F(SocketPorts, NothingListeningIsAnUnavailableDevice) {
  const ClosedPort closed = closed_port();
  ASSERT_FALSE(closed.address.empty());
  const auto failure = failure_of([&] { open(closed.address); });
  ASSERT_TRUE(failure);
  // A refused connection is 68, an unavailable device; one that gets no answer at all is 24, as
  // the next test shows.
  EXPECT_EQ(failure->number, 68);
  EXPECT_NE(failure->detail.find("socket://" + closed.address), std::string::npos)
      << failure->detail;
}

TEST_F(SocketPorts, AConnectionThatIsNeverAnsweredIsADeviceTimeout) {
  // A listener whose queue of connections is full drops further requests,
  // as a printer that is switched off would.
  const UniqueFd listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(::bind(listener.get(), reinterpret_cast<sockaddr*>(&address), size), 0);
  // Asks for the shortest queue, so that a few unaccepted connections fill it.
  ASSERT_EQ(::listen(listener.get(), 0), 0);
  ASSERT_EQ(::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &size), 0);
  std::vector<UniqueFd> queued;
  bool answered = true;
  // Opens connections until one gets no answer within 200 ms, which shows that the queue is full.
  // The descriptors stay in `queued`, since closing them could free a place.
  for (int i = 0; i < 8 && answered; ++i) {
    queued.emplace_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    ::connect(queued.back().get(), reinterpret_cast<sockaddr*>(&address), size);
    pollfd connected{queued.back().get(), POLLOUT, 0};
    answered = ::poll(&connected, 1, 200) > 0;
  }
  // If all 8 were answered, the situation cannot be produced here, and the timeout below would not
  // happen.
  if (answered) GTEST_SKIP() << "this system answers connections beyond the listen queue";
  SocketTimeouts timeouts;
  timeouts.connect = milliseconds(300);
  const std::string name = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  EXPECT_EQ(failure_number([&] { open(name, timeouts); }), 24);
  EXPECT_EQ(blocked_, 1);
}

TEST_F(SocketPorts, APrinterThatClosesDuringTheJobIsAnIoErrorAndNoSigpipe) {
  const DefaultSigpipe sigpipe_ends_the_process;
  Receiver printer;
  ASSERT_TRUE(printer.listening());
  // Returning after 1,024 bytes ends the printer's side while the port still has most of its 16
  // MiB to send.
  printer.serve([&](int connection) { printer.bytes = read_up_to(connection, 1024); });
  auto port = open(printer.address());
  const std::string line = long_text(4096);
  const int number = failure_number([&] {
    for (int i = 0; i < 4096; ++i) {
      port->write(line);
      // Flushing each line brings the broken connection to light during the loop. The first writes
      // after the close may still succeed, hence the many rounds.
      port->flush();
    }
    port->finish();
  });
  EXPECT_EQ(number, 57);
  EXPECT_EQ(printer.received(), line.substr(0, 1024));
}

TEST_F(SocketPorts, APrinterThatDropsTheEndOfAShortJobIsAnIoError) {
  const DefaultSigpipe sigpipe_ends_the_process;
  Receiver printer;
  ASSERT_TRUE(printer.listening());
  std::promise<void> job_sent;
  printer.serve([&](int connection) {
    // Waits until the whole job is sent: of the 1,000 bytes, 10 are read and 990 are still unread
    // at the close.
    job_sent.get_future().wait();
    // Closing with bytes unread resets the connection: they are lost.
    printer.bytes = read_up_to(connection, 10);
  });
  auto port = open(printer.address());
  port->write(long_text(1000));
  port->flush();
  // Released only after the flush, so the bytes have left the port before the printer closes.
  job_sent.set_value();
  EXPECT_EQ(failure_number([&] { port->finish(); }), 57);
}

TEST_F(SocketPorts, APrinterThatTakesNoBytesIsADeviceTimeout) {
  Receiver printer;
  ASSERT_TRUE(printer.listening());
  printer.serve([&](int) { printer.hold_until_released(); });
  // Set before the open, since the port is given these settings there.
  waits_.progress_timeout = milliseconds(200);
  auto port = open(printer.address());
  blocked_ = 0;
  const auto failure = failure_of([&] {
    // Much more than the buffers on both sides are expected to take, so the port must stall
    // against a printer that never reads.
    port->write(long_text(64'000'000));
    port->finish();
  });
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->number, 24) << failure->detail;
  EXPECT_GE(blocked_, 1);
  // After a timeout, cancel must still return without throwing, although the printer has not taken
  // the rest.
  port->cancel();
  printer.release();
}

TEST_F(SocketPorts, CancelHandsOverWhatIsGatheredAndCloses) {
  Receiver printer;
  ASSERT_TRUE(printer.listening());
  printer.serve([&](int connection) { printer.bytes = read_to_end(connection); });
  auto port = open(printer.address());
  port->write("gathered");
  port->cancel();
  EXPECT_EQ(printer.received(), "gathered");
  EXPECT_NE(failure_number([&] { port->write("more"); }), 0);
  port->cancel();
}

TEST_F(SocketPorts, AddressesThatNameNoPrinterAreRefusedBeforeConnecting) {
  // Covers a missing host, ports outside 1 to 65535, a port given as a name, broken brackets and a
  // blank in the host.
  for (const std::string address : {"", ":9100", "host:", "host:0", "host:65536", "host:jetdirect",
                                    "[::1", "[::1]9100", "[::1]:", "[]:9100", "a b:9100"}) {
    const auto failure = failure_of([&] { open(address); });
    ASSERT_TRUE(failure) << address;
    // The same number as for a printer that is not there; the detail then shows the expected form.
    EXPECT_EQ(failure->number, 68) << address;
    EXPECT_NE(failure->detail.find("socket://HOST[:PORT]"), std::string::npos) << failure->detail;
  }
}

struct AddressCase {
  std::string text;
  std::string host;
  std::string port;
};

// gtest finds this by argument-dependent lookup and shows the address in a failure message instead
// of the raw bytes of the struct.
void PrintTo(const AddressCase& c, std::ostream* os) {
  *os << "\"" << c.text << "\"";
}

class SocketAddresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(SocketAddresses, AreSplitIntoHostAndPort) {
  const auto address = parse_socket_address(GetParam().text);
  ASSERT_TRUE(address);
  EXPECT_EQ(address->host, GetParam().host);
  EXPECT_EQ(address->port, GetParam().port);
}

// Without a port, 9100 is taken. Brackets are removed from the host, while a zone such as %eth0
// stays. An address with several colons and no brackets is a host as a whole: in 2001:db8::5 the
// final 5 is no port. A trailing slash and options after "?" belong to neither part.
INSTANTIATE_TEST_SUITE_P(
    Table, SocketAddresses,
    ::testing::Values(AddressCase{"printer.local", "printer.local", "9100"},
                      AddressCase{"printer.local:9101", "printer.local", "9101"},
                      AddressCase{"10.0.0.7", "10.0.0.7", "9100"},
                      AddressCase{"10.0.0.7:1", "10.0.0.7", "1"},
                      AddressCase{"10.0.0.7:65535/", "10.0.0.7", "65535"},
                      AddressCase{"[::1]", "::1", "9100"}, AddressCase{"[::1]:9102", "::1", "9102"},
                      AddressCase{"[fe80::1%eth0]:9100", "fe80::1%eth0", "9100"},
                      AddressCase{"::1", "::1", "9100"},
                      AddressCase{"2001:db8::5", "2001:db8::5", "9100"},
                      AddressCase{"printer.local:9101?waiteof=false", "printer.local", "9101"},
                      AddressCase{"[::1]:9102/?snmp=false", "::1", "9102"}),
    [](const auto& param_info) {
      // Test names allow no dots, colons or brackets, so the name is made from the row's index and
      // text.
      return ::tolvern::test_names::case_name(param_info.index, param_info.param.text);
    });

// An empty `connect_timeout` means the address gave none, which differs from a given value.
struct UriOptionCase {
  std::string text;
  std::optional<milliseconds> connect_timeout;
  bool wait_for_close;
};

void PrintTo(const UriOptionCase& c, std::ostream* os) {
  *os << "\"" << c.text << "\"";
}

class SocketUriOptions : public ::testing::TestWithParam<UriOptionCase> {};

TEST_P(SocketUriOptions, AreReadWhereTheyMeanSomethingAndIgnoredOtherwise) {
  const auto address = parse_socket_address(GetParam().text);
  ASSERT_TRUE(address);
  EXPECT_EQ(address->host, "h");
  EXPECT_EQ(address->connect_timeout, GetParam().connect_timeout);
  EXPECT_EQ(address->wait_for_close, GetParam().wait_for_close);
}

// Options are separated by & or +, and both spellings, waiteof and waitof, are read. contimeout
// counts seconds, so 30 becomes 30,000 ms. The values false, FALSE, off and no all turn the wait
// for the close off. A waiteof without a value leaves it on, and unknown options are passed over.
INSTANTIATE_TEST_SUITE_P(
    Table, SocketUriOptions,
    ::testing::Values(UriOptionCase{"h:9100", std::nullopt, true},
                      UriOptionCase{"h:9100?waiteof=false", std::nullopt, false},
                      UriOptionCase{"h:9100?waitof=false", std::nullopt, false},
                      UriOptionCase{"h:9100?waiteof=true", std::nullopt, true},
                      UriOptionCase{"h:9100?contimeout=30", milliseconds(30'000), true},
                      UriOptionCase{"h?contimeout=5&waiteof=no", milliseconds(5'000), false},
                      UriOptionCase{"h?snmp=false+contimeout=2", milliseconds(2'000), true},
                      UriOptionCase{"h?waiteof=FALSE", std::nullopt, false},
                      UriOptionCase{"h?waiteof=off", std::nullopt, false},
                      UriOptionCase{"h?waiteof", std::nullopt, true},
                      UriOptionCase{"h?bogus", std::nullopt, true}),
    [](const auto& param_info) {
      return ::tolvern::test_names::case_name(param_info.index, param_info.param.text);
    });

struct UriOptionErrorCase {
  std::string text;
  std::string error;
};

void PrintTo(const UriOptionErrorCase& c, std::ostream* os) {
  *os << "\"" << c.text << "\"";
}

class SocketUriOptionErrors : public ::testing::TestWithParam<UriOptionErrorCase> {};

// A value the option does not take is said, not taken for its default.
TEST_P(SocketUriOptionErrors, NameTheOptionAndWhatItTakes) {
  EXPECT_EQ(socket_options_error(GetParam().text), GetParam().error);
  // The parser refuses the address as well, so a caller that skips the error text still cannot
  // connect with a wrong setting.
  EXPECT_FALSE(parse_socket_address(GetParam().text));
}

constexpr const char* kSeconds = "(it takes a number of seconds, 1 or more)";
constexpr const char* kTrueOrFalse = "(it takes true or false)";

// Zero, an empty value and a number with a unit, as in 5s, are all refused. The last row shows
// that a good option does not hide a bad one after it, and that the message uses the spelling
// found in the address.
INSTANTIATE_TEST_SUITE_P(
    Table, SocketUriOptionErrors,
    ::testing::Values(
        UriOptionErrorCase{"h?contimeout=soon",
                           std::string("invalid value 'soon' for contimeout ") + kSeconds},
        UriOptionErrorCase{"h?contimeout=0",
                           std::string("invalid value '0' for contimeout ") + kSeconds},
        UriOptionErrorCase{"h:9100?contimeout=",
                           std::string("invalid value '' for contimeout ") + kSeconds},
        UriOptionErrorCase{"h?snmp=no&contimeout=5s",
                           std::string("invalid value '5s' for contimeout ") + kSeconds},
        UriOptionErrorCase{"h?waiteof=maybe",
                           std::string("invalid value 'maybe' for waiteof ") + kTrueOrFalse},
        UriOptionErrorCase{"h?contimeout=5+waitof=2",
                           std::string("invalid value '2' for waitof ") + kTrueOrFalse}),
    [](const auto& param_info) {
      return ::tolvern::test_names::case_name(param_info.index, param_info.param.text);
    });

TEST(SocketUriOptions, AddressesWithoutOptionsOrWithGoodOnesHaveNoError) {
  for (const std::string text : {"h", "h:9100?waiteof=false", "h?contimeout=9&snmp=off"}) {
    // No error is an empty optional, not an empty string.
    EXPECT_EQ(socket_options_error(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace tolvern
