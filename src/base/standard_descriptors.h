#pragma once

namespace tolvern {

// Keeps descriptors 0, 1 and 2 taken: any of them that is closed when the
// program starts gets /dev/null, opened the other way round (standard input
// for writing, standard output and error for reading) so that a read or a
// write there still fails as it would have. Without this the first file the
// program opens would become standard output (or input), and what is meant
// for the terminal would be written into it. Called first thing in main().
void keep_standard_descriptors_taken() noexcept;

}  // namespace tolvern
