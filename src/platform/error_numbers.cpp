#include "platform/error_numbers.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace tolvern {
namespace {

bool is_file(Subject subject) {
  return subject == Subject::TextFile || subject == Subject::FilePort;
}

// The directory part of a path, as the system would look it up.
std::string parent_directory(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool is_directory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

int error_number_for(int sys_errno, Subject subject) {
  using namespace error_number;
  const bool file = is_file(subject);
  switch (sys_errno) {
    case ENOENT:
      return file ? kFileNotFound : kDeviceUnavailable;
    case ENOTDIR:
      return file ? kPathNotFound : kDeviceUnavailable;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      // The message of 75 names the text file, which would mislead for a device.
      return file ? kPathFileAccess : kDeviceUnavailable;
    case ENXIO:
    case ENODEV:
    case EBUSY:
    case ECONNREFUSED:
    case EHOSTUNREACH:
    case ENETUNREACH:
      return kDeviceUnavailable;
    case ETIMEDOUT:
      return kDeviceTimeout;
    case ENOSPC:
      // A printer device reports paper out as a full device.
      return file ? kDiskFull : kOutOfPaper;
    case EDQUOT:
    case EFBIG:
      if (file) return kDiskFull;
      break;
    case EIO:
    case EPIPE:
    case ECONNRESET:
      return kDeviceIoError;
    default:
      break;
  }
  return kSystemErrorBase + sys_errno;
}

int open_error_number(int sys_errno, Subject subject, const std::string& path) {
  if (sys_errno == ENOENT && is_file(subject) && !is_directory(parent_directory(path))) {
    return error_number::kPathNotFound;
  }
  return error_number_for(sys_errno, subject);
}

std::string_view error_meaning(int number) {
  using namespace error_number;
  switch (number) {
    case kIllegalFunctionCall:
      return "illegal function call";
    case kOverflow:
      return "overflow";
    case kDeviceTimeout:
      return "device timeout";
    case kDeviceFault:
      return "device fault";
    case kOutOfPaper:
      return "out of paper";
    case kFileNotFound:
      return "file not found";
    case kDeviceIoError:
      return "device I/O error";
    case kDiskFull:
      return "disk full";
    case kDeviceUnavailable:
      return "device unavailable";
    case kBufferOverflow:
      return "communication buffer overflow";
    case kPortIsTextFile:
      return "port is the text file";
    case kPathFileAccess:
      return "path/file access error";
    case kPathNotFound:
      return "path not found";
    case kNotAPrintFile:
      return "not a print file";
    default:
      break;
  }
  if (number >= kSystemErrorBase) return errno_text(number - kSystemErrorBase);
  return "error";
}

std::string_view errno_text(int sys_errno) {
  // The untranslated text from the system's static table: the same words in
  // every locale, and safe to hand out as a view.
  const char* text = ::strerrordesc_np(sys_errno);
  if (text == nullptr) return "system error";
  return text;
}

}  // namespace tolvern
