/*
 * Gives tests a scratch directory on disk and small helpers to fill, read and probe files. The
 * directory lives exactly as long as its TempDir object, so paths taken from it must not be used
 * afterwards.
 */
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tolvern::testing {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the test is done.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvern-XXXXXX").string();
    // mkdtemp overwrites the six X in place, so it needs a writable buffer, and the pattern is the
    // real path only after it succeeds.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    // A test may have taken the write permission away.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
      // A directory is visited before its contents, so its mode is opened up before the walk
      // enters it and before the removal needs to delete entries inside.
      if (entry.is_directory(ignored)) ::chmod(entry.path().c_str(), 0700);
    }
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would remove the same directory a second time, possibly while the other object still
  // uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

  std::string write_file(std::string_view name, std::string_view bytes) const {
    const std::string file = *this / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the caller gets the path.
    std::ofstream(file, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
  }

 private:
  std::string path_;
};

// A file that cannot be opened reads as an empty string.
inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// lstat does not follow links, so a dangling symbolic link counts as existing.
inline bool path_exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// Every byte value once, 0 to 255.
inline std::string all_byte_values() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

}  // namespace tolvern::testing
