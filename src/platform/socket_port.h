#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/fd_writer.h"
#include "platform/port.h"

namespace tolvern {

// Where a raw TCP printer listens, from the text after "socket://".
struct SocketAddress {
  static constexpr std::string_view kDefaultPort = "9100";  // AppSocket, JetDirect
  std::string host;  // a name, an IPv4 address or an IPv6 address without its brackets
  std::string port = std::string(kDefaultPort);
  // CUPS's socket URI options: ?contimeout=SECONDS, ?waiteof=false.
  std::optional<std::chrono::milliseconds> connect_timeout;
  bool wait_for_close = true;  // false: the job ends once every byte is sent
};

// "HOST", "HOST:PORT", "[IPV6]" or "[IPV6]:PORT", with an optional "/" at the
// end as URIs often have it; an IPv6 address with no brackets and no port is
// taken whole. Nothing for text that names no address (an empty host, a port
// that is not a number from 1 to 65535). Options after "?", joined by "&" or
// "+" as CUPS writes them, are read where they mean something here
// (contimeout, waiteof, and waitof as it is also spelled) and ignored
// otherwise (snmp, ...), so a device URI copied from CUPS works as it is.
// A value those two do not take names no address either.
std::optional<SocketAddress> parse_socket_address(std::string_view text);

// What is wrong with the options of such a text, before anything is opened:
// "invalid value 'abc' for contimeout (it takes a number of seconds, 1 or
// more)". contimeout takes a whole number of seconds above 0; waiteof
// true, false, yes, no, on, off, 1 or 0 in any case, or nothing (true).
std::optional<std::string> socket_options_error(std::string_view text);

struct SocketTimeouts {
  static constexpr std::chrono::milliseconds kDefaultConnect{10'000};
  static constexpr std::chrono::milliseconds kDefaultClose{30'000};
  // How long the connection may take to be made (a device timeout, 24, after it).
  std::chrono::milliseconds connect = kDefaultConnect;
  // At the end of the job, how long to wait for the printer to close the
  // connection once it has acknowledged every byte. A printer that keeps the
  // connection open has the whole job; one that still holds bytes back is
  // waited on within the progress timeout instead.
  std::chrono::milliseconds close = kDefaultClose;
};

// A raw TCP connection to a printer (socket://HOST[:PORT]): bytes are
// gathered and sent in order, with no SIGPIPE when the printer goes away.
// At the end of the job the port shuts its sending side and waits for the
// printer to close, reading and dropping whatever the printer sends, so no
// byte of the job is lost to a reset.
//
// With hear_printer, what the printer sends during the job is kept for
// Port::listen, and read before the sending side is shut: some printers
// close the connection as soon as it is.
//
// Failures (SystemFailure): a name that does not resolve, a refused or
// unreachable connection 68; no connection within the connect timeout 24;
// a printer that takes no bytes within the progress timeout 24; a printer
// that closes or resets the connection during the job 57.
std::unique_ptr<Port> open_socket_port(std::string_view address, const WaitSettings& waits,
                                       const SocketTimeouts& timeouts = {},
                                       bool hear_printer = false);

}  // namespace tolvern
