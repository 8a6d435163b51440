#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tolvern {

// What a printer has sent back since the port last said: its bytes as they
// came, and whether it has closed its sending side (nothing more will come).
struct PrinterWords {
  std::string bytes;
  bool closed = false;
};

// The printer port of a job. Writes reach the printer in order; a port may
// gather several writes into one system write, but never holds bytes for
// longer than about 50 ms of writing, and `flush` hands everything over.
// Every operation throws SystemFailure.
class Port {
 public:
  virtual ~Port() = default;
  // Whether the printer's answers are read on this port: a network printer,
  // a printer device or a serial line opened to hear them (PortRequest's
  // hear_printer). Files, print queues and standard output hear nothing.
  virtual bool hears_printer() const { return false; }
  // Hands everything over, then waits up to `wait` for the printer to say
  // something, and returns what it has said since the last call, kept while
  // the port wrote too. Throws Interrupted on a signal and WaitCancelled when
  // the run asks the port's waits to end. A port that hears nothing returns
  // at once, closed.
  virtual PrinterWords listen(std::chrono::milliseconds wait) {
    flush();
    (void)wait;
    return {{}, true};
  }
  virtual void write(std::string_view bytes) = 0;
  // Two writes in one call: a line and its end.
  virtual void write(std::string_view bytes, std::string_view more) {
    write(bytes);
    write(more);
  }
  virtual void flush() = 0;
  // End of job: flush, then drain (wait until a network printer has closed,
  // a serial queue is empty, a print queue has the whole document).
  virtual void finish() = 0;
  // The run is abandoned (error trap, signal): hand over what has been
  // gathered as far as it goes without waiting, then release the port; a
  // print-queue job is cancelled. Never throws.
  virtual void cancel() noexcept = 0;
};

struct PortRequest {
  std::string name;      // the port name as the job settings hold it
  std::string job_name;  // the text file's name, for print queues
  // Called before the port waits for a printer that is not ready to take
  // more bytes, so the screen shows the line it is stuck on.
  std::function<void()> before_block;
  // The name is an output file (--output): a plain path, no device name,
  // created or replaced whatever it holds. Any other name that is an
  // existing file is emptied only when it holds nothing or a print stream.
  // "-" is standard output either way.
  bool output_file = false;
  // A wait before the job can start that the user should know of, in the
  // program's words ("PRINTER BUSY -- WAITING"); an empty text says it is
  // over. May be empty.
  std::function<void(std::string_view)> notice = {};
  // With --verbose, what the port decided, in words (the device a name
  // stands for, a print job's id); empty when nobody asked.
  std::function<void(std::string_view)> tell = {};
  // Asked again and again (every 50 ms at most) while the port waits for a
  // printer that is not ready; true ends the wait with WaitCancelled. This
  // is how the run lets a key end a wait without the port knowing of keys.
  std::function<bool()> cancel_requested = {};
  // Read what the printer sends back (its PJL reports) where the port can:
  // a network printer, a printer device or a serial line, which is then
  // opened for reading too.
  bool hear_printer = false;
  // The job's name as the user gave it (-t), for print queues in place of
  // the text file's.
  std::optional<std::string> title = {};
};

// Whether a port name stands for standard output.
inline bool is_standard_output(std::string_view name) {
  return name.substr(0, name.find_last_not_of(' ') + 1) == "-";
}

// Thrown by a port's wait that the run asked to end (cancel_requested). What
// the wait was to hand over is dropped; the port stays open.
struct WaitCancelled {};

class PortOpener {
 public:
  virtual ~PortOpener() = default;
  virtual std::unique_ptr<Port> open(const PortRequest& request) = 0;
  // The print system's default destination, as `lpstat -d` shows it, when
  // it has one: a queue's name for "cups:NAME". Asked only when no other
  // default names the port.
  virtual std::optional<std::string> default_destination() { return std::nullopt; }
};

}  // namespace tolvern
