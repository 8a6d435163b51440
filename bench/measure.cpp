// Runs a command and prints its wall time in seconds and its peak resident
// memory in kilobytes: "SECONDS KB". The command's standard output may be
// sent to a file (-o), and the figures to a file of their own (-r), so a
// command run in a terminal keeps the terminal as its output.
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  int first = 1;
  const char* output = nullptr;
  const char* result = nullptr;
  while (first + 2 < argc && argv[first][0] == '-') {
    if (std::strcmp(argv[first], "-o") == 0) {
      output = argv[first + 1];
    } else if (std::strcmp(argv[first], "-r") == 0) {
      result = argv[first + 1];
    } else {
      break;
    }
    first += 2;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: measure [-o OUTPUT] [-r RESULT] COMMAND...\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (output != nullptr) {
      const int fd = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) _exit(127);
    }
    execvp(argv[first], argv + first);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  std::FILE* const figures = result != nullptr ? std::fopen(result, "w") : stdout;
  if (figures == nullptr) return 1;
  std::fprintf(figures, "%.3f %ld\n", elapsed.count(), usage.ru_maxrss);
  if (figures != stdout) std::fclose(figures);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
