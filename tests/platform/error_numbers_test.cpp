/*
 * Checks how system errors become the error numbers shown to the user, and the words for those
 * numbers. The same errno can give different numbers for a text file, a file port, a device or a
 * network port, so the tables pair each errno with its subject. For a failed open, the path is
 * looked at as well, to tell a missing file from a missing directory. An errno without a number of
 * its own is passed on as 1000 plus its value, and its meaning is then the system's own text.
 */
#include "platform/error_numbers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/case_names.h"
#include "temp_dir.h"

namespace tolvern {
namespace {

struct ErrnoCase {
  int sys_errno;
  Subject subject;
  int expected;
};

// gtest finds this by the argument's type and prints it for a failing case, in place of the raw
// bytes.
void PrintTo(const ErrnoCase& c, std::ostream* os) {
  *os << "errno " << c.sys_errno << ", subject " << static_cast<int>(c.subject);
}

class ErrorNumbers : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(ErrorNumbers, MapsTheSystemErrorForItsSubject) {
  EXPECT_EQ(error_number_for(GetParam().sys_errno, GetParam().subject), GetParam().expected)
      << "errno " << GetParam().sys_errno << " subject " << static_cast<int>(GetParam().subject);
}

constexpr Subject kText = Subject::TextFile;
constexpr Subject kFile = Subject::FilePort;
constexpr Subject kDevice = Subject::DevicePort;
constexpr Subject kNet = Subject::NetworkPort;

// A full disk is 61 for a file, but ENOSPC from a device means out of paper, 27. EDQUOT makes no
// sense for a device, so there it falls through to 1000 + EDQUOT.
INSTANTIATE_TEST_SUITE_P(
    Table, ErrorNumbers,
    ::testing::Values(
        ErrnoCase{ENOENT, kText, 53}, ErrnoCase{ENOENT, kFile, 53}, ErrnoCase{ENOENT, kDevice, 68},
        ErrnoCase{ENOENT, kNet, 68}, ErrnoCase{ENOTDIR, kText, 76}, ErrnoCase{ENOTDIR, kFile, 76},
        ErrnoCase{EACCES, kText, 75}, ErrnoCase{EACCES, kFile, 75}, ErrnoCase{EPERM, kFile, 75},
        ErrnoCase{EISDIR, kFile, 75}, ErrnoCase{EROFS, kFile, 75}, ErrnoCase{EACCES, kDevice, 68},
        ErrnoCase{EPERM, kNet, 68}, ErrnoCase{EROFS, kDevice, 68}, ErrnoCase{ENXIO, kDevice, 68},
        ErrnoCase{ENODEV, kDevice, 68}, ErrnoCase{EBUSY, kDevice, 68},
        ErrnoCase{ECONNREFUSED, kNet, 68}, ErrnoCase{EHOSTUNREACH, kNet, 68},
        ErrnoCase{ENETUNREACH, kNet, 68}, ErrnoCase{ETIMEDOUT, kNet, 24},
        ErrnoCase{ETIMEDOUT, kDevice, 24}, ErrnoCase{ENOSPC, kDevice, 27},
        ErrnoCase{ENOSPC, kFile, 61}, ErrnoCase{EDQUOT, kFile, 61}, ErrnoCase{EFBIG, kFile, 61},
        ErrnoCase{EIO, kDevice, 57}, ErrnoCase{EIO, kFile, 57}, ErrnoCase{EIO, kText, 57},
        ErrnoCase{EPIPE, kDevice, 57}, ErrnoCase{ECONNRESET, kNet, 57},
        ErrnoCase{EINVAL, kDevice, 1000 + EINVAL}, ErrnoCase{EMFILE, kFile, 1000 + EMFILE},
        ErrnoCase{EDQUOT, kDevice, 1000 + EDQUOT}),
    [](const auto& param_info) {
      // The same errno stands in several rows with different subjects, so its name alone would not
      // be unique.
      return ::tolvern::test_names::case_name(param_info.index,
                                              strerrorname_np(param_info.param.sys_errno));
    });

// ENOENT does not say which part of the path is missing. If the parent directory exists the answer
// is 53, otherwise 76.
TEST(OpenErrorNumbers, EnoentTellsAMissingFileFromAMissingDirectory) {
  testing::TempDir dir;
  EXPECT_EQ(open_error_number(ENOENT, Subject::TextFile, dir / "missing.txt"), 53);
  EXPECT_EQ(open_error_number(ENOENT, Subject::FilePort, dir / "missing.txt"), 53);
  EXPECT_EQ(open_error_number(ENOENT, Subject::TextFile, dir / "nodir/missing.txt"), 76);
  EXPECT_EQ(open_error_number(ENOENT, Subject::FilePort, dir / "nodir/sub/out.prn"), 76);
  // A file where a directory should be.
  const std::string plain = dir.write_file("plain", "x");
  // The parent exists but is a plain file, which counts as a missing path just as a missing
  // directory does.
  EXPECT_EQ(open_error_number(ENOENT, Subject::FilePort, plain + "/out.prn"), 76);
  // For a device the directory makes no difference: it is unavailable either way.
  EXPECT_EQ(open_error_number(ENOENT, Subject::DevicePort, dir / "nodir/lp0"), 68);
  // The path matters for ENOENT; EACCES keeps its 75 although the directory is missing here.
  EXPECT_EQ(open_error_number(EACCES, Subject::FilePort, dir / "nodir/x"), 75);
  // The parent is the root itself. Cutting the path at its last slash leaves an empty name, which
  // must not be taken for a missing directory.
  EXPECT_EQ(open_error_number(ENOENT, Subject::FilePort, "/missing-in-root"), 53);
}

struct MeaningCase {
  int number;
  std::string meaning;
};

void PrintTo(const MeaningCase& c, std::ostream* os) {
  *os << c.number;
}

class ErrorMeanings : public ::testing::TestWithParam<MeaningCase> {};

TEST_P(ErrorMeanings, NameTheCondition) {
  EXPECT_EQ(error_meaning(GetParam().number), GetParam().meaning);
}

// From 1000 up, the offset is taken off again and the rest is read as an errno, so 1000 + EINVAL
// gives "Invalid argument".
INSTANTIATE_TEST_SUITE_P(
    Table, ErrorMeanings,
    ::testing::Values(MeaningCase{5, "illegal function call"}, MeaningCase{6, "overflow"},
                      MeaningCase{24, "device timeout"}, MeaningCase{25, "device fault"},
                      MeaningCase{27, "out of paper"}, MeaningCase{53, "file not found"},
                      MeaningCase{57, "device I/O error"}, MeaningCase{61, "disk full"},
                      MeaningCase{68, "device unavailable"},
                      MeaningCase{69, "communication buffer overflow"},
                      MeaningCase{70, "port is the text file"},
                      MeaningCase{75, "path/file access error"}, MeaningCase{76, "path not found"},
                      MeaningCase{1000 + EINVAL, "Invalid argument"},
                      MeaningCase{1000 + EMFILE, "Too many open files"}),
    [](const auto& param_info) {
      return ::tolvern::test_names::case_name(param_info.index, param_info.param.meaning);
    });

}  // namespace
}  // namespace tolvern
