#pragma once

#include <cups/cups.h>

namespace tolvern {

// The libcups calls of the print-queue ports, looked up when the first such
// port is opened. Linking libcups would load it, and the thirty libraries it
// needs, into every run: several megabytes for the jobs (most of them) that
// never use a print queue.
#define TOLVERN_CUPS_FUNCTIONS(X) \
  X(cupsAddOption)                \
  X(cupsCancelDestJob)            \
  X(cupsCheckDestSupported)       \
  X(cupsConnectDest)              \
  X(cupsCopyDestInfo)             \
  X(cupsCreateDestJob)            \
  X(cupsEncryption)               \
  X(cupsFindDestSupported)        \
  X(cupsFinishDestDocument)       \
  X(cupsFreeDestInfo)             \
  X(cupsFreeDests)                \
  X(cupsGetDestWithURI)           \
  X(cupsGetNamedDest)             \
  X(cupsLastError)                \
  X(cupsLastErrorString)          \
  X(cupsServer)                   \
  X(cupsSetEncryption)            \
  X(cupsSetServer)                \
  X(cupsSetUser)                  \
  X(cupsStartDestDocument)        \
  X(cupsUser)                     \
  X(cupsWriteRequestData)         \
  X(httpAssembleURIf)             \
  X(httpClose)                    \
  X(httpConnect2)                 \
  X(httpError)                    \
  X(httpFlushWrite)               \
  X(httpGetFd)                    \
  X(httpSetTimeout)               \
  X(ippErrorString)               \
  X(ippGetCount)                  \
  X(ippGetString)                 \
  X(ippPort)                      \
  X(ippSetPort)

struct CupsApi {
#define TOLVERN_CUPS_MEMBER(name) decltype(&::name) name = nullptr;
  TOLVERN_CUPS_FUNCTIONS(TOLVERN_CUPS_MEMBER)
#undef TOLVERN_CUPS_MEMBER
};

// libcups, loaded on first use and kept for the rest of the run (the dynamic
// linker holds it for the whole process anyway). Throws SystemFailure 68
// when libcups is not installed.
const CupsApi& cups();

}  // namespace tolvern
