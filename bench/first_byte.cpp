// Runs a command that prints to a network printer and tells how long after
// its start the printer's first byte came: a receiver on 127.0.0.1 takes the
// connection, and the command's arguments get "socket://127.0.0.1:PORT" in
// place of the word PORT. Prints "MILLISECONDS BYTES" once the command has
// ended and the receiver has read everything.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first_byte COMMAND... (PORT stands for the printer)\n");
    return 2;
  }
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::perror("first_byte: listen");
    return 1;
  }
  const std::string port = "socket://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  std::vector<std::string> words(argv + 1, argv + argc);
  for (std::string& word : words) {
    if (word == "PORT") word = port;
  }
  std::vector<char*> command;
  for (std::string& word : words) command.push_back(word.data());
  command.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    close(listener);
    execvp(command[0], command.data());
    _exit(127);
  }
  pollfd waiting{listener, POLLIN, 0};
  if (poll(&waiting, 1, 10000) != 1) {
    std::fprintf(stderr, "first_byte: no connection within 10 s\n");
    return 1;
  }
  const int connection = accept(listener, nullptr, nullptr);
  std::array<char, 65536> buffer{};
  long long bytes = 0;
  double first_ms = -1;
  for (;;) {
    const ssize_t got = read(connection, buffer.data(), buffer.size());
    if (got <= 0) break;
    if (bytes == 0) {
      first_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
    }
    bytes += got;
  }
  close(connection);
  int status = 0;
  waitpid(child, &status, 0);
  std::printf("%.2f %lld\n", first_ms, bytes);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
