#pragma once

#include <sys/stat.h>
#include <termios.h>

#include <string>

#include "platform/fd_writer.h"

namespace tolvern {

// A parallel or USB printer device (the lp and usblp drivers).
bool is_printer_device(const struct stat& info);

// Tells a printer device to report paper out and off-line as errors instead
// of waiting for them to pass. Drivers that do not know the request keep
// their own way.
void report_printer_errors(int fd);

// The error number that the printer's status gives an EIO: out of paper (27),
// off line (24) or an error (25); 0 when the status says nothing more.
int printer_status_error(int fd);
// The same from a status byte as LPGETSTATUS reports it.
int printer_status_error_from(int status);

// The line settings of a serial port; a bare COM port gets these.
struct LineSettings {
  speed_t speed = B9600;
  int data_bits = 8;
  char parity = 'N';  // 'N', 'E', 'O', 'M' (mark) or 'S' (space)
  int stop_bits = 1;
};

// The terminal mode of a printer line, made from the device's own mode:
// raw (no output processing, so no LF to CR LF; no echo, no signals), the
// receiver on, modem lines and hardware flow control off, XON/XOFF from the
// printer obeyed, and the speed, data bits, parity and stop bits.
void set_printer_line_mode(termios& mode, const LineSettings& settings);

// Gives a terminal device the mode of a printer line. Throws SystemFailure.
void make_terminal_raw(int fd, const LineSettings& settings, const std::string& name);

// Waits until a terminal device has sent everything queued for it, within the
// progress timeout of the port's waits. Throws SystemFailure 24 or Interrupted.
void drain_terminal(int fd, const WaitSettings& waits, const std::string& name);

}  // namespace tolvern
