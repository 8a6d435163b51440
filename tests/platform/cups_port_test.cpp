/*
 * Opens printer ports through libcups and checks which failure a caller sees when that goes wrong.
 * Tables pin down how an IPP status becomes success or a numbered failure; the port tests then run
 * against loopback peers that refuse, hang up or stay silent. A peer that is not there gives 68,
 * one that falls silent gives 24, and a loss while printing gives 57. The last libcups test drives
 * the retry after a busy answer with a clock of its own. In a build without libcups, one test
 * checks that the same port names are refused.
 */
#include "platform/cups_port.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include "support/failure_of.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "loopback_receiver.h"
#include "platform/port_opener_posix.h"
#include "platform/system_failure.h"

#ifdef TOLVERN_HAVE_CUPS
#include <cups/cups.h>

#include "platform/cups_errors.h"
#include "scripted_ipp_printer.h"
#include "support/case_names.h"
#endif

namespace tolvern {
namespace {

using std::chrono::milliseconds;
using testing::closed_port;
using testing::Receiver;

using testing::failure_of;

bool contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

#ifdef TOLVERN_HAVE_CUPS

struct StatusCase {
  ipp_status_t status;
  bool succeeded;
};

class IppStatuses : public ::testing::TestWithParam<StatusCase> {};

// The whole successful class counts, also when the server ignored or replaced an attribute; a
// redirection does not. The message after the comparison names the status when a row fails.
TEST_P(IppStatuses, AreTakenAsSuccessOnlyWhenSuccessfulOk) {
  EXPECT_EQ(ipp_succeeded(GetParam().status), GetParam().succeeded)
      << ippErrorString(GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Table, IppStatuses,
                         ::testing::Values(StatusCase{IPP_STATUS_OK, true},
                                           StatusCase{IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED, true},
                                           StatusCase{IPP_STATUS_OK_CONFLICTING, true},
                                           StatusCase{IPP_STATUS_OK_EVENTS_COMPLETE, true},
                                           StatusCase{IPP_STATUS_REDIRECTION_OTHER_SITE, false},
                                           StatusCase{IPP_STATUS_ERROR_BAD_REQUEST, false},
                                           StatusCase{IPP_STATUS_ERROR_NOT_FOUND, false},
                                           StatusCase{IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, false},
                                           StatusCase{IPP_STATUS_ERROR_BUSY, false},
                                           StatusCase{IPP_STATUS_ERROR_INTERNAL, false},
                                           StatusCase{IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, false},
                                           StatusCase{IPP_STATUS_ERROR_CUPS_PKI, false}),
                         [](const auto& param_info) {
                           // Status words such as "server-error-busy" hold hyphens, which
                           // GoogleTest does not take in a test name.
                           return ::tolvern::test_names::case_name(
                               param_info.index, ippErrorString(param_info.param.status));
                         });

struct FailureCase {
  CupsStage stage;
  ipp_status_t status;
  int number;
};

class CupsFailures : public ::testing::TestWithParam<FailureCase> {};

// The stage alone picks the number: IPP_STATUS_ERROR_SERVICE_UNAVAILABLE gives 68 while opening
// and 57 while printing. The detail joins port name, action, the server's message and the status
// word, in that order.
TEST_P(CupsFailures, CarryTheNumberOfTheirStageAndTheStatusInTheDetail) {
  const FailureCase& c = GetParam();
  const SystemFailure failure =
      cups_failure(c.stage, "create job", "cups:Office", c.status, "server says no");
  EXPECT_EQ(failure.number, c.number);
  EXPECT_EQ(failure.detail, std::string("cups:Office: cannot create job: server says no (") +
                                ippErrorString(c.status) + ")");
}

INSTANTIATE_TEST_SUITE_P(
    Table, CupsFailures,
    ::testing::Values(
        // No queue, no server, a busy or stopped printer: not there for this job.
        FailureCase{CupsStage::Opening, IPP_STATUS_ERROR_NOT_FOUND, 68},
        FailureCase{CupsStage::Opening, IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, 68},
        FailureCase{CupsStage::Opening, IPP_STATUS_ERROR_BUSY, 68},
        FailureCase{CupsStage::Opening, IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, 68},
        FailureCase{CupsStage::Opening, IPP_STATUS_ERROR_FORBIDDEN, 68},
        FailureCase{CupsStage::Opening, IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED, 68},
        // Once the document is under way, a failure loses part of the job.
        FailureCase{CupsStage::Printing, IPP_STATUS_ERROR_INTERNAL, 57},
        FailureCase{CupsStage::Printing, IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, 57},
        FailureCase{CupsStage::Printing, IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED, 57}),
    [](const auto& param_info) {
      return ::tolvern::test_names::case_name(param_info.index,
                                              ippErrorString(param_info.param.status));
    });

// An empty message would leave a gap between the colon and the bracket; the word "failed" fills
// it, and the status word still tells the cause.
TEST(CupsFailureDetails, SayFailedWhenLibcupsGivesNoMessage) {
  const SystemFailure failure = cups_failure(CupsStage::Printing, "write", "ipp://p/ipp/print",
                                             IPP_STATUS_ERROR_INTERNAL, "");
  EXPECT_EQ(failure.detail,
            "ipp://p/ipp/print: cannot write: failed (server-error-internal-error)");
}

// The server libcups talks to, named as CUPS_SERVER names it, for one test.
class CupsServerAt {
 public:
  // The old value is copied into a string before setenv, because the pointer from getenv may no
  // longer hold once the variable changes.
  explicit CupsServerAt(const std::string& server) {
    if (const char* old = ::getenv("CUPS_SERVER")) saved_ = old;
    ::setenv("CUPS_SERVER", server.c_str(), 1);
    cupsSetServer(nullptr);  // read CUPS_SERVER again
  }
  ~CupsServerAt() {
    // An empty optional means the variable was not set, which differs from set to an empty string;
    // so it is removed, not set to "".
    if (saved_) {
      ::setenv("CUPS_SERVER", saved_->c_str(), 1);
    } else {
      ::unsetenv("CUPS_SERVER");
    }
    // Comes after the environment is put back; the other way round, libcups could take up the
    // test's server again.
    cupsSetServer(nullptr);
  }
  // A copy would put the old server back when it goes, while the first object's test still needs
  // its own.
  CupsServerAt(const CupsServerAt&) = delete;
  CupsServerAt& operator=(const CupsServerAt&) = delete;

 private:
  std::optional<std::string> saved_;
};

class CupsPorts : public ::testing::Test {
 protected:
  // Gives the failure that opening threw, or nothing if the port opened; callers therefore assert
  // that it is there before they read it.
  std::optional<SystemFailure> open_failure(const std::string& name) {
    return failure_of([&] { opener_.open(PortRequest{name, "job.txt", [this] { ++blocked_; }}); });
  }
  // Long beside the 300 ms of the timeout tests, so that a refusal or a wish to stop ends the wait
  // here and not the timeout.
  SystemPortOpener opener_{milliseconds(10'000)};
  // Goes up with each call of the callback handed over in the request.
  int blocked_ = 0;
};

// The three names ask for the default destination, a queue, and a queue with an instance under an
// upper-case prefix. Each has to reach the server to be looked up, so the detail names the
// server's address.
TEST_F(CupsPorts, NoServerIsAnUnavailableDevice) {
  const auto closed = closed_port();
  ASSERT_FALSE(closed.address.empty());
  const CupsServerAt server(closed.address);
  for (const std::string name : {"cups:", "cups:Office", "CUPS:Office/draft"}) {
    const auto failure = open_failure(name);
    ASSERT_TRUE(failure) << name;
    EXPECT_EQ(failure->number, 68) << name;
    EXPECT_TRUE(contains(failure->detail, "CUPS server " + closed.address)) << failure->detail;
  }
}

// The scheme is matched in either case, yet the detail repeats the URI as it was given.
TEST_F(CupsPorts, AnIppPrinterThatIsNotThereIsAnUnavailableDevice) {
  const auto closed = closed_port();
  ASSERT_FALSE(closed.address.empty());
  for (const std::string scheme : {"ipp", "IPP"}) {
    const std::string uri = scheme + "://" + closed.address + "/ipp/print";
    const auto failure = open_failure(uri);
    ASSERT_TRUE(failure) << uri;
    EXPECT_EQ(failure->number, 68) << uri;
    EXPECT_TRUE(contains(failure->detail, uri)) << failure->detail;
  }
}

TEST_F(CupsPorts, AUriThatNamesNoPrinterIsAnUnavailableDevice) {
  const auto failure = open_failure("ipp://");
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->number, 68);
}

// The peer does accept the connection, so this is neither a refusal nor a silence. Serving every
// connection keeps a second attempt from meeting a peer that no longer answers; the result has to
// be 68 and not a timeout.
TEST_F(CupsPorts, APeerThatHangsUpIsAnUnavailableDevice) {
  Receiver printer;
  ASSERT_TRUE(printer.listening());
  printer.serve_all([](int) {});  // takes each connection and closes it at once
  const auto failure = open_failure("ipp://" + printer.address() + "/ipp/print");
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->number, 68) << failure->detail;
}

TEST_F(CupsPorts, APrinterThatNeverAnswersIsADeviceTimeout) {
  Receiver printer;
  ASSERT_TRUE(printer.listening());
  // The handler keeps the connection open without a word until release is called.
  printer.serve([&](int) { printer.hold_until_released(); });
  SystemPortOpener quick(milliseconds(300));
  const auto failure = failure_of([&] {
    quick.open(PortRequest{"ipp://" + printer.address() + "/ipp/print", "job.txt",
                           [this] { ++blocked_; }});
  });
  // Released before the first assertion, since a failed ASSERT_TRUE leaves the test at once and
  // would leave the handler holding.
  printer.release();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->number, 24) << failure->detail;
  // The callback comes once for the whole wait, not once for each slice of it.
  EXPECT_EQ(blocked_, 1);
}

// A server that takes the connection and never answers: the lookup of a
// queue, and of the default destination, waits on that one connection
// within the progress timeout, not on others libcups would make meanwhile.
TEST_F(CupsPorts, AServerThatNeverAnswersIsADeviceTimeoutForQueuesAndTheDefault) {
  for (const std::string name : {"cups:Office", "cups:", "cups:Office/draft"}) {
    Receiver server;
    ASSERT_TRUE(server.listening());
    server.serve([&](int) { server.hold_until_released(); });
    // Lives for one turn of the loop, so each name is looked up at its own silent server and the
    // old setting is back before the next.
    const CupsServerAt at(server.address());
    // The fixture is shared by the turns of the loop; without this the second name would end with
    // a count of 2.
    blocked_ = 0;
    SystemPortOpener quick(milliseconds(300));
    const auto failure = failure_of([&] {
      quick.open(PortRequest{name, "job.txt", [this] { ++blocked_; }});
    });
    server.release();
    ASSERT_TRUE(failure) << name;
    EXPECT_EQ(failure->number, 24) << failure->detail;
    EXPECT_TRUE(contains(failure->detail, ": no answer for 300 ms")) << failure->detail;
    EXPECT_EQ(blocked_, 1) << name;
  }
}

// The run's wish to stop (Esc) ends the wait for such a server: the port
// asks it in every slice of the wait.
TEST_F(CupsPorts, TheWaitForAServerThatNeverAnswersEndsWhenTheRunAsks) {
  for (const std::string name : {"cups:Office", "cups:"}) {
    Receiver server;
    ASSERT_TRUE(server.listening());
    server.serve([&](int) { server.hold_until_released(); });
    const CupsServerAt at(server.address());
    int asked = 0;
    PortRequest request{name, "job.txt", {}};
    // Answers no four times and yes the fifth. A count of exactly 5 afterwards shows that the port
    // asked again while it waited, and stopped asking after the yes.
    request.cancel_requested = [&] { return ++asked == 5; };
    // Uses the fixture's opener with its ten seconds, so a WaitCancelled here comes from the wish
    // to stop. It is an exception of its own, not a SystemFailure with a number.
    EXPECT_THROW(opener_.open(request), WaitCancelled) << name;
    server.release();
    EXPECT_EQ(asked, 5) << name;
  }
}

// A printer that is busy, or says its service is unavailable, is offered
// the job again after 1, 1, 2, 3, 5, 8 ... seconds, never more than 30; the
// run is told once, and told the wait is over once the printer takes the
// job. The waits' clock is the test's: the pauses pass at once.
TEST(IppBusyPrinter, IsAskedAgainAfterGrowingPausesAndTheNoticeGoes) {
  // Atomic because the scripted printer reads the time while this thread is still inside
  // open_ipp_printer, moving it on.
  std::atomic<std::int64_t> clock_ms{0};
  std::vector<ipp_status_t> answers;
  // Ten refusals, busy on even turns and unavailable on odd ones: the pauses must keep growing
  // across the change of status, not start again at 1.
  for (int i = 0; i < 10; ++i) {
    answers.push_back(i % 2 == 0 ? IPP_STATUS_ERROR_BUSY : IPP_STATUS_ERROR_SERVICE_UNAVAILABLE);
  }
  testing::ScriptedIppPrinter printer(answers, [&] { return milliseconds(clock_ms.load()); });
  ASSERT_TRUE(printer.listening());
  WaitSettings waits;
  waits.now = [&] { return Clock::time_point(milliseconds(clock_ms.load())); };
  // Sleeping only moves the clock that now reads. However the wait is cut into slices, their sum
  // is what the printer sees between two offers.
  waits.sleep = [&](milliseconds slice) { clock_ms += slice.count(); };
  std::vector<std::string> notices;
  waits.notice = [&](std::string_view words) { notices.emplace_back(words); };
  const std::string job =
      "\x1b"
      "Ebusy no more\r\n\f";
  {
    const auto port = open_ipp_printer(printer.uri(), JobName{"job.txt", std::nullopt}, waits);
    // Ten refusals give one notice, and the empty text takes it away. Both have come by the time
    // the port is returned, before a byte of the job is written.
    EXPECT_EQ(notices, (std::vector<std::string>{"PRINTER BUSY -- WAITING", ""}));
    port->write(job);
    port->finish();
  }
  std::vector<std::int64_t> pauses;
  // Ten refusals and the offer that was taken make eleven times, hence ten pauses. After 13 and 21
  // the next sum would be 34, which the limit cuts to 30, and the one after it stays there.
  const auto offers = printer.offers();
  for (std::size_t i = 1; i < offers.size(); ++i) {
    pauses.push_back(
        std::chrono::duration_cast<std::chrono::seconds>(offers[i] - offers[i - 1]).count());
  }
  EXPECT_EQ(pauses, (std::vector<std::int64_t>{1, 1, 2, 3, 5, 8, 13, 21, 30, 30}));
  EXPECT_EQ(printer.document(), job);
}

#else  // no libcups

// The number is the same 68 as for a printer that is not there, so the words "without CUPS" in the
// detail are what tells the two apart.
TEST(CupsPorts, AreRefusedByABuildWithoutCups) {
  SystemPortOpener opener(milliseconds(1'000));
  for (const std::string name : {"cups:", "cups:Office", "ipp://printer/ipp/print"}) {
    const auto failure = failure_of([&] { opener.open(PortRequest{name, "job.txt", {}}); });
    ASSERT_TRUE(failure) << name;
    EXPECT_EQ(failure->number, 68);
    EXPECT_TRUE(contains(failure->detail, "without CUPS")) << failure->detail;
  }
}

#endif

}  // namespace
}  // namespace tolvern
