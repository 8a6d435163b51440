#pragma once

#include <langinfo.h>

#include <string_view>

#include "base/ascii.h"

namespace tolvern {

// Whether the current locale's character set is UTF-8, asked afresh each
// time: a locale set later (a test, a second setlocale) counts. glibc names
// it "UTF-8"; other C libraries also write "utf-8" or "utf8".
inline bool locale_is_utf8() {
  const char* codeset = ::nl_langinfo(CODESET);
  if (codeset == nullptr) return false;
  std::string upper = ascii_upper(std::string_view(codeset));
  return upper == "UTF-8" || upper == "UTF8";
}

}  // namespace tolvern
