#pragma once

#include <memory>
#include <string_view>

#include "platform/file_system.h"

namespace tolvern {

// The file system of the machine. Names are the job's byte strings and go
// through system_name(); "-" opens standard input.
class SystemFileSystem final : public FileSystem {
 public:
  bool file_exists(std::string_view name) const override;
  bool file_readable(std::string_view name) const override;
  TextFileKind text_file_kind(std::string_view name) const override;
  std::unique_ptr<ByteSource> open_read(std::string_view name) override;
  // The port name is resolved as a port first; only a port that is a path can
  // be the text file.
  bool same_file(std::string_view port_name, std::string_view file_name) const override;
  bool is_port(const PortRequest& port, const ByteSource& source) const override;
};

}  // namespace tolvern
