/*
 * Checks two decisions about Linux printer devices, using made-up values so that no printer is
 * needed. One turns the status bits of a parallel port into an error number that is more exact
 * than a plain I/O error. The other tells from a stat result whether a file is a printer device.
 */
#include "platform/device_setup.h"

#include <linux/lp.h>
#include <sys/sysmacros.h>

#include <gtest/gtest.h>
#include "support/case_names.h"

namespace tolvern {
namespace {

// An expected 0 means the status shows no fault that would explain the error.
struct StatusCase {
  int status;
  int expected;
};

class PrinterStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(PrinterStatus, RefinesAnIoError) {
  EXPECT_EQ(printer_status_error_from(GetParam().status), GetParam().expected)
      << "status " << GetParam().status;
}

// A ready printer: selected, no error (the error line is active low).
constexpr int kReady = LP_PSELECD | LP_PERRORP;

// The checks have an order. Paper out wins with 27 even when the printer is also off line; next, a
// printer not selected gives 24, whatever its error line says; last, a selected one with the error
// bit clear gives 25. Busy and acknowledge change nothing.
INSTANTIATE_TEST_SUITE_P(Table, PrinterStatus,
                         ::testing::Values(StatusCase{kReady, 0},
                                           StatusCase{kReady | LP_PBUSY | LP_PACK, 0},
                                           StatusCase{kReady | LP_POUTPA, 27},
                                           StatusCase{LP_POUTPA, 27},   // paper out says most
                                           StatusCase{LP_PERRORP, 24},  // not selected: off line
                                           StatusCase{0, 24}, StatusCase{LP_PSELECD, 25}),
                         [](const auto& param_info) {
                           return ::tolvern::test_names::case_name(param_info.index,
                                                                   param_info.param.status);
                         });

struct DeviceCase {
  mode_t type;
  unsigned major_number;
  unsigned minor_number;
  bool printer;
};

class PrinterDevices : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(PrinterDevices, AreKnownByTheirDriver) {
  struct stat info {};
  // Permission bits are added as in a real stat result, so the file type has to be masked out
  // before it is compared.
  info.st_mode = GetParam().type | 0660;
  info.st_rdev = makedev(GetParam().major_number, GetParam().minor_number);
  EXPECT_EQ(is_printer_device(info), GetParam().printer);
}

// Major 180 is shared by USB devices, so the minor number decides there: 0 and 15 are printers, 96
// is not. Major 6 counts for character devices, while a block device with the same numbers is
// refused.
INSTANTIATE_TEST_SUITE_P(Table, PrinterDevices,
                         ::testing::Values(DeviceCase{S_IFCHR, 6, 0, true},      // /dev/lp0
                                           DeviceCase{S_IFCHR, 6, 3, true},      // /dev/lp3
                                           DeviceCase{S_IFCHR, 180, 0, true},    // /dev/usb/lp0
                                           DeviceCase{S_IFCHR, 180, 15, true},   // /dev/usb/lp15
                                           DeviceCase{S_IFCHR, 180, 96, false},  // hiddev
                                           DeviceCase{S_IFCHR, 1, 7, false},     // /dev/full
                                           DeviceCase{S_IFCHR, 4, 64, false},    // /dev/ttyS0
                                           DeviceCase{S_IFBLK, 6, 0, false}),
                         [](const auto& param_info) {
                           // The numbers 6 and 0 appear twice, as character and as block device,
                           // so the index keeps the names unique.
                           return ::tolvern::test_names::case_name(
                               param_info.index, std::to_string(param_info.param.major_number) +
                                                     " " +
                                                     std::to_string(param_info.param.minor_number));
                         });

}  // namespace
}  // namespace tolvern
