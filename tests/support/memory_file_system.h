#pragma once

#include <algorithm>
#include <chrono>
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
  // When a file last changed, for those that say; and the files that are
  // streams, read once only (as a pipe is).
  std::map<std::string, std::chrono::system_clock::time_point> modified;
  std::set<std::string> streams;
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
    Source::Facts facts{identity_of(it->first), !streams.contains(it->first), std::nullopt};
    if (const auto time = modified.find(it->first); time != modified.end()) {
      facts.modified = time->second;
    }
    return std::make_unique<Source>(it->second, facts);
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
    struct Facts {
      FileIdentity identity;
      bool readable_again = true;
      std::optional<std::chrono::system_clock::time_point> modified;
    };
    Source(std::string bytes, Facts facts) : bytes_(std::move(bytes)), facts_(facts) {}
    std::optional<FileIdentity> identity() const override { return facts_.identity; }
    std::unique_ptr<ByteSource> read_again() const override {
      if (!facts_.readable_again) return nullptr;
      return std::make_unique<Source>(bytes_, facts_);
    }
    std::optional<std::chrono::system_clock::time_point> modified() const override {
      return facts_.modified;
    }
    std::size_t read(std::span<char> buffer) override {
      const std::size_t n = std::min({buffer.size(), bytes_.size() - at_, std::size_t{7}});
      std::memcpy(buffer.data(), bytes_.data() + at_, n);
      at_ += n;
      return n;
    }

   private:
    std::string bytes_;
    Facts facts_;
    std::size_t at_ = 0;
  };
};

}  // namespace tolvern::testing
