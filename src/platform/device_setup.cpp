/*
 * Recognises printer devices, reads their status and prepares serial lines for printing. A line's
 * mode is read from the device, changed in memory and written back, so settings not touched here
 * survive. Draining polls the kernel's output queue and leaves the time limit to a StallWatch,
 * which has to be told of progress.
 */
#include "platform/device_setup.h"

#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/error_numbers.h"
#include "platform/fd_writer.h"
#include "platform/system_error.h"

namespace tolvern {
namespace {

constexpr unsigned kParallelPrinterMajor = 6;
constexpr unsigned kUsbMajor = 180;
constexpr unsigned kUsbPrinterMinors = 16;  // usblp takes minors 0-15 of the USB major

constexpr std::chrono::milliseconds kDrainPoll{20};

// Any count other than 5, 6 or 7 gives eight data bits; nothing is rejected here.
tcflag_t size_flag(int data_bits) {
  switch (data_bits) {
    case 5:
      return CS5;
    case 6:
      return CS6;
    case 7:
      return CS7;
    default:
      return CS8;
  }
}

// Mark and space parity are "stick" parity: odd or even, fixed at 1 or 0.
tcflag_t parity_flags(char parity) {
  switch (parity) {
    case 'E':
      return PARENB;
    case 'O':
      return PARENB | PARODD;
    case 'M':
      return PARENB | PARODD | CMSPAR;
    case 'S':
      return PARENB | CMSPAR;
    default:
      return 0;
  }
}

}  // namespace

bool is_printer_device(const struct stat& info) {
  if (!S_ISCHR(info.st_mode)) return false;
  const unsigned major_number = major(info.st_rdev);
  const unsigned minor_number = minor(info.st_rdev);
  // The parallel major is enough by itself, but the USB major is shared with other drivers, so the
  // minor must be below 16 as well.
  return major_number == kParallelPrinterMajor ||
         (major_number == kUsbMajor && minor_number < kUsbPrinterMinors);
}

void report_printer_errors(int fd) {
  ::ioctl(fd, LPABORT, 1);
}

// The order decides when several conditions hold: paper out wins over off line, and off line over
// a fault. With LP_PSELECD and LP_PERRORP set and LP_POUTPA clear the result is 0.
int printer_status_error_from(int status) {
  if ((status & LP_POUTPA) != 0) return error_number::kOutOfPaper;
  if ((status & LP_PSELECD) == 0) return error_number::kDeviceTimeout;  // off line
  if ((status & LP_PERRORP) == 0) return error_number::kDeviceFault;    // the line is active low
  return 0;
}

int printer_status_error(int fd) {
  int status = 0;
  // A device that cannot answer the request counts as having nothing to add.
  if (::ioctl(fd, LPGETSTATUS, &status) != 0) return 0;
  return printer_status_error_from(status);
}

void set_printer_line_mode(termios& mode, const LineSettings& settings) {
  ::cfmakeraw(&mode);
  mode.c_oflag &= ~static_cast<tcflag_t>(ONLCR | OCRNL | ONLRET);
  // These bits are cleared first because the next line only sets bits: a size or parity left from
  // the device's earlier mode would otherwise mix with the new one.
  mode.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  mode.c_cflag |= CLOCAL | CREAD | size_flag(settings.data_bits) | parity_flags(settings.parity);
  if (settings.stop_bits == 2) mode.c_cflag |= CSTOPB;
  // The printer stops the output with XOFF when its buffer is full.
  mode.c_iflag |= IXON;
  ::cfsetispeed(&mode, settings.speed);
  ::cfsetospeed(&mode, settings.speed);
}

void make_terminal_raw(int fd, const LineSettings& settings, const std::string& name) {
  termios mode{};
  if (::tcgetattr(fd, &mode) != 0) {
    throw system_failure(error_number_for(errno, Subject::DevicePort), errno, "set up", name);
  }
  set_printer_line_mode(mode, settings);
  if (::tcsetattr(fd, TCSANOW, &mode) != 0) {
    throw system_failure(error_number_for(errno, Subject::DevicePort), errno, "set up", name);
  }
}

void drain_terminal(int fd, const WaitSettings& waits, const std::string& name) {
  StallWatch watch(waits, "drain", name);
  int last_queued = -1;
  for (;;) {
    int queued = 0;
    if (::ioctl(fd, TIOCOUTQ, &queued) != 0 || queued <= 0) return;
    // Only a shrinking queue is progress: readings of 500, 500 and 300 report it once, at the
    // third. The initial -1 keeps the first reading from being compared.
    if (last_queued >= 0 && queued < last_queued) watch.progress();
    last_queued = queued;
    pause_for(std::min(watch.wait_budget(), kDrainPoll));
  }
}

}  // namespace tolvern
