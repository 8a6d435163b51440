/*
 * Checks how a port name typed by the user is resolved to a device, a network address, a file path
 * or nothing usable. Each table row gives a name, the device paths that are to exist, and the
 * target expected; one test body runs them all. Existence is answered from the row's set, so the
 * results do not depend on the devices of the machine running the test.
 */
#include "platform/port_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include "support/case_names.h"

namespace tolvern {
namespace {

// Fields left out of a row are empty, and the test compares them too, so a row with only a kind
// also demands that path, settings and address stay empty.
struct PortNameCase {
  std::string name;
  std::set<std::string> devices;  // the device paths that exist
  PortKind kind;
  std::string path = {};
  std::string settings = {};
  std::string address = {};
};

// The quotes make trailing blanks visible in a failure message.
void PrintTo(const PortNameCase& c, std::ostream* os) {
  *os << "\"" << c.name << "\"";
}

class PortNames : public ::testing::TestWithParam<PortNameCase> {};

TEST_P(PortNames, ResolveToTheirTarget) {
  const PortNameCase& c = GetParam();
  // The lambda refers to the row, which outlives this call.
  const PortNameContext context{[&](const std::string& path) { return c.devices.contains(path); }};
  const PortTarget target = resolve_port_name(c.name, context);
  EXPECT_EQ(target.kind, c.kind);
  EXPECT_EQ(target.path, c.path);
  EXPECT_EQ(target.settings, c.settings);
  EXPECT_EQ(target.address, c.address);
  // Derived from the expected path instead of stored in the row: "/dev/ttyS0" for COM1 must be
  // marked serial, while "COM5", which ends up as a plain path, must not.
  EXPECT_EQ(target.serial, c.path.starts_with("/dev/ttyS"));
  // A name that leads nowhere must come with some explanation; the wording is left open.
  if (c.kind == PortKind::Unavailable) {
    EXPECT_FALSE(target.detail.empty());
  }
}

// Holds both forms of a printer device, to show that the usb one wins. Number 2 is absent in both,
// which makes LPT3 unavailable: LPTn looks for device n-1.
const std::set<std::string> kBoth = {"/dev/usb/lp0", "/dev/lp0",     "/dev/usb/lp1",
                                     "/dev/lp1",     "/dev/usb/lp3", "/dev/lp3"};
// Without usb paths, the search has to fall back to /dev/lp.
const std::set<std::string> kParallel = {"/dev/lp0", "/dev/lp1", "/dev/lp2", "/dev/lp3"};
// COM and NUL names resolve even with this set, so they do not depend on a device being found; LPT
// and PRN names do.
const std::set<std::string> kNone = {};

using K = PortKind;

INSTANTIATE_TEST_SUITE_P(Devices, PortNames,
                         ::testing::Values(PortNameCase{"LPT1", kBoth, K::Device, "/dev/usb/lp0"},
                                           PortNameCase{"LPT1:", kBoth, K::Device, "/dev/usb/lp0"},
                                           PortNameCase{"lpt2:", kBoth, K::Device, "/dev/usb/lp1"},
                                           PortNameCase{"Lpt4", kBoth, K::Device, "/dev/usb/lp3"},
                                           PortNameCase{"LPT1", kParallel, K::Device, "/dev/lp0"},
                                           PortNameCase{"LPT3:", kParallel, K::Device, "/dev/lp2"},
                                           PortNameCase{"LPT2 ", kParallel, K::Device, "/dev/lp1"},
                                           PortNameCase{"LPT3", kBoth, K::Unavailable},
                                           PortNameCase{"LPT1:", kNone, K::Unavailable},
                                           PortNameCase{"PRN", kParallel, K::Device, "/dev/lp0"},
                                           PortNameCase{"prn:", kBoth, K::Device, "/dev/usb/lp0"},
                                           PortNameCase{"PRN", kNone, K::Unavailable},
                                           PortNameCase{"NUL", kNone, K::Device, "/dev/null"},
                                           PortNameCase{"nul:", kNone, K::Device, "/dev/null"},
                                           PortNameCase{"COM1", kNone, K::Device, "/dev/ttyS0"},
                                           PortNameCase{"com2:", kNone, K::Device, "/dev/ttyS1"},
                                           PortNameCase{"COM4:", kNone, K::Device, "/dev/ttyS3"},
                                           PortNameCase{"COM1:19200,N,8,1", kNone, K::Device,
                                                        "/dev/ttyS0", "19200,N,8,1"},
                                           PortNameCase{"com3:9600,e,7,2  ", kNone, K::Device,
                                                        "/dev/ttyS2", "9600,e,7,2"}),
                         [](const auto& param_info) {
                           // Test names must be unique and hold only letters, digits and
                           // underscores. "LPT1" occurs twice in this table, so the row index goes
                           // in as well.
                           return ::tolvern::test_names::case_name(param_info.index,
                                                                   param_info.param.name);
                         });

// Schemes are known in either letter case. Socket and cups names lose their prefix, while an ipp
// address is kept whole, its scheme spelled as typed. A socket address without a port stays
// without one at this stage.
INSTANTIATE_TEST_SUITE_P(
    Network, PortNames,
    ::testing::Values(
        PortNameCase{"socket://printer.local:9100", kNone, K::Socket, "", "", "printer.local:9100"},
        PortNameCase{"SOCKET://10.0.0.7", kNone, K::Socket, "", "", "10.0.0.7"},
        PortNameCase{"cups:", kNone, K::Cups, "", "", ""},
        PortNameCase{"CUPS:Office_2 ", kNone, K::Cups, "", "", "Office_2"},
        PortNameCase{"ipp://host:631/ipp/print", kNone, K::Ipp, "", "", "ipp://host:631/ipp/print"},
        PortNameCase{"IPPS://host/ipp/print", kNone, K::Ipp, "", "", "IPPS://host/ipp/print"}),
    [](const auto& param_info) {
      return ::tolvern::test_names::case_name(param_info.index, param_info.param.name);
    });

// A closing colon decides most of these: an unknown name that ends in one, such as "COM5:", is
// unavailable, while "COM5" is an ordinary file path. In "LPT1:foo" the colon is not last, so that
// is a path too. Blank names are unavailable. A device path given directly is a Path and is
// accepted although the row's set does not list it.
INSTANTIATE_TEST_SUITE_P(
    Others, PortNames,
    ::testing::Values(
        PortNameCase{"C:", kBoth, K::Unavailable}, PortNameCase{"c: ", kBoth, K::Unavailable},
        PortNameCase{"PT1L:", kBoth, K::Unavailable}, PortNameCase{"COM5:", kNone, K::Unavailable},
        PortNameCase{"LPT5:", kBoth, K::Unavailable}, PortNameCase{"", kBoth, K::Unavailable},
        PortNameCase{"  ", kBoth, K::Unavailable},
        PortNameCase{"OUT.PRN", kBoth, K::Path, "OUT.PRN"},
        PortNameCase{"COM5", kNone, K::Path, "COM5"}, PortNameCase{"LPT5", kBoth, K::Path, "LPT5"},
        PortNameCase{"LPT1X", kBoth, K::Path, "LPT1X"},
        PortNameCase{"LPT1:foo", kBoth, K::Path, "LPT1:foo"},
        PortNameCase{"COM1X:", kNone, K::Unavailable}, PortNameCase{"NULL", kNone, K::Path, "NULL"},
        PortNameCase{"out\\job.prn  ", kBoth, K::Path, "out/job.prn"},
        PortNameCase{"/dev/usb/lp0", kNone, K::Path, "/dev/usb/lp0"},
        // A name's bytes reach the system as they were given.
        PortNameCase{"caf\xc3\xa9.prn", kNone, K::Path, "caf\xc3\xa9.prn"},
        PortNameCase{"caf\x82.prn", kNone, K::Path, "caf\x82.prn"}),
    [](const auto& param_info) {
      // The empty name and the one of two blanks offer no letters for a test name, so the index
      // matters here too.
      return ::tolvern::test_names::case_name(param_info.index, param_info.param.name);
    });

}  // namespace
}  // namespace tolvern
