// What the test printers (pjl_printer, pty_reader, tcp_receiver) share: a
// failure that ends the program, the files a test waits for, and a
// pseudo-terminal standing in for a printer's line.
#pragma once

#include <errno.h>  // program_invocation_short_name
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace support {

// Says what failed, after the program's name, and ends with status 2.
[[noreturn]] inline void fail(const std::string& what) {
  std::perror((std::string(program_invocation_short_name) + ": " + what).c_str());
  std::exit(2);
}

// Written under another name and then renamed, so that a test waiting for
// the file never reads a part of it.
inline void write_whole(const std::string& path, const std::string& bytes) {
  const std::string partial = path + ".partial";
  std::ofstream(partial, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (std::rename(partial.c_str(), path.c_str()) != 0) fail("rename " + partial);
}

struct Pty {
  int master;
  int slave;
  std::string slave_path;
};

// A pseudo-terminal whose slave side is held open here, so that the line
// keeps the settings a program gives it after that program has closed it.
inline Pty open_pty() {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) fail("posix_openpt");
  std::string slave_path = ::ptsname(master);
  const int slave = ::open(slave_path.c_str(), O_RDWR | O_NOCTTY);
  if (slave < 0) fail("open " + slave_path);
  return {master, slave, std::move(slave_path)};
}

}  // namespace support
