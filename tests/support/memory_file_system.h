#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/file_system.h"
#include "platform/system_failure.h"

namespace tolvern::testing {

// Files held in memory by name. Reads come in small chunks so line ends that
// straddle two reads are exercised too.
class MemoryFileSystem : public FileSystem {
 public:
  std::map<std::string, std::string> files;
  std::map<std::string, std::string> unreadable;  // exist, but cannot be read
  std::set<std::string> directories;
  std::string same_as_port;  // a file name that same_file() reports as the port

  bool file_exists(std::string_view name) const override {
    const std::string key(name);
    return files.contains(key) || unreadable.contains(key);
  }
  bool file_readable(std::string_view name) const override {
    return files.contains(std::string(name));
  }
  TextFileKind text_file_kind(std::string_view name) const override {
    if (directories.contains(std::string(name))) return TextFileKind::Directory;
    return file_exists(name) ? TextFileKind::Present : TextFileKind::Missing;
  }
  std::unique_ptr<ByteSource> open_read(std::string_view name) override {
    const auto it = files.find(std::string(name));
    if (it == files.end()) throw SystemFailure{53, 2, ""};
    return std::make_unique<Source>(it->second, identity_of(it->first));
  }
  bool same_file(std::string_view, std::string_view file_name) const override {
    return !same_as_port.empty() && file_name == same_as_port;
  }
  bool is_port(const PortRequest&, const ByteSource& source) const override {
    return !same_as_port.empty() && source.identity() == identity_of(same_as_port);
  }

 private:
  static FileIdentity identity_of(const std::string& name) {
    return FileIdentity{1, std::hash<std::string>{}(name)};
  }

  class Source : public ByteSource {
   public:
    Source(std::string bytes, FileIdentity identity)
        : bytes_(std::move(bytes)), identity_(identity) {}
    std::optional<FileIdentity> identity() const override { return identity_; }
    std::size_t read(std::span<char> buffer) override {
      const std::size_t n = std::min({buffer.size(), bytes_.size() - at_, std::size_t{7}});
      std::memcpy(buffer.data(), bytes_.data() + at_, n);
      at_ += n;
      return n;
    }

   private:
    std::string bytes_;
    FileIdentity identity_;
    std::size_t at_ = 0;
  };
};

}  // namespace tolvern::testing
