// Which port a printer's device URI reaches, and the file devices refused.
#include "printer_app/device_uri.h"

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace tolvern::printer_app {
namespace {

// Has no trailing slash. The file cases below spell this path out in their URIs, so both must
// change together.
constexpr std::string_view kFolder = "/var/lib/tolvern-printer-app/output";

struct RouteCase {
  std::string name;
  std::string uri;
  std::string port;  // the Tolvern port; "" for PAPPL's device, "refused" for a refusal
};

class DeviceRoutes : public ::testing::TestWithParam<RouteCase> {};

TEST_P(DeviceRoutes, GoWhereTheUriSays) {
  const DeviceRoute route = route_device(GetParam().uri, kFolder);
  // The two marker values are tested before the port is taken as a name, so no row can expect a
  // port that is really called "refused".
  if (GetParam().port == "refused") {
    // The assertion ends the test on a wrong alternative; otherwise std::get on the next line
    // would throw.
    ASSERT_TRUE(std::holds_alternative<RefusedDevice>(route));
    // Only the presence of a reason is checked, so its wording can change freely.
    EXPECT_FALSE(std::get<RefusedDevice>(route).reason.empty());
  } else if (GetParam().port.empty()) {
    EXPECT_TRUE(std::holds_alternative<PapplDevice>(route));
  } else {
    ASSERT_TRUE(std::holds_alternative<TolvernPort>(route));
    EXPECT_EQ(std::get<TolvernPort>(route).name, GetParam().port);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Uris, DeviceRoutes,
    ::testing::Values(
        RouteCase{"SocketWithPort", "socket://printer.example:9100",
                  "socket://printer.example:9100"},
        RouteCase{"SocketWithoutPort", "socket://10.0.0.7", "socket://10.0.0.7"},
        RouteCase{"SocketQueryDropped", "socket://10.0.0.7:9100/?snmp=false",
                  "socket://10.0.0.7:9100"},
        RouteCase{"SocketIpv6", "socket://[::1]:9100", "socket://[::1]:9100"},
        RouteCase{"SocketWithoutHost", "socket://:9100", "refused"},
        RouteCase{"SocketEmpty", "socket://", "refused"},
        RouteCase{"FileInTheFolder", "file:///var/lib/tolvern-printer-app/output/office.pcl",
                  "/var/lib/tolvern-printer-app/output/office.pcl"},
        RouteCase{"FileOutsideTheFolder", "file:///etc/passwd", "refused"},
        RouteCase{"FileUpAndOut",
                  "file:///var/lib/tolvern-printer-app/output/../tolvern-printer-app.state",
                  "refused"},
        RouteCase{"FileInAFolderBelow", "file:///var/lib/tolvern-printer-app/output/a/b.pcl",
                  "refused"},
        RouteCase{"FileInAFolderOfALongerName", "file:///var/lib/tolvern-printer-app/output2/x.pcl",
                  "refused"},
        RouteCase{"FileTheFolderItself", "file:///var/lib/tolvern-printer-app/output/", "refused"},
        RouteCase{"FileEncoded", "file:///var/lib/tolvern-printer-app/output/%2e%2e", "refused"},
        RouteCase{"FileWithOptions", "file:///var/lib/tolvern-printer-app/output/x.pcl?ext=pcl",
                  "refused"},
        RouteCase{"FileWithoutSlashes", "file:x.pcl", "refused"},
        RouteCase{"ControlByte", "socket://printer\n.example", "refused"},
        RouteCase{"UsbThroughPappl", "usb://HP/LaserJet%204?serial=X", ""},
        RouteCase{"DnssdThroughPappl", "dnssd://Office._pdl-datastream._tcp.local/", ""}),
    [](const auto& param_info) {
      // The suffix googletest gives the test is built from the row's index and name.
      return test_names::case_name(param_info.index, param_info.param.name);
    });

}  // namespace
}  // namespace tolvern::printer_app
