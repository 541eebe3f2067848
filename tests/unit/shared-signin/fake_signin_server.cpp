/*
 * Runs a Python script as a child process and steers it through files in a temporary directory.
 * The constructor waits until the child has printed its two ports. After that, answers set by a
 * test are kept in script_ and written out whole on each change, while requests and tunnel targets
 * are read back from logs with one JSON value per line.
 */
#include "tests/unit/shared-signin/fake_signin_server.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace signin::test {

FakeSigninServer::FakeSigninServer() {
  int in[2], out[2];
  // Close-on-exec keeps these descriptors out of the Python program; the copies made by dup2 lack
  // the flag, so only its standard input and output remain.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  // Both strings are built before the fork, so the child allocates nothing before it calls exec.
  const std::string script = std::string(SIGNIN_TEST_SOURCE_DIR) + "/fake_signin_server.py";
  const std::string workdir = dir_.path().string();
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::execl("/usr/bin/python3", "python3", script.c_str(), workdir.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  stdin_fd_ = in[1];

  std::string line;
  pollfd ready{out[0], POLLIN, 0};
  // The line may arrive in pieces, so reading goes on until a newline. Each wait lasts up to 20
  // seconds; a timeout or a child that exits early ends the loop, and the parse below then throws.
  while (line.find('\n') == std::string::npos && ::poll(&ready, 1, 20000) == 1) {
    char buffer[64];
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  if (std::sscanf(line.c_str(), "%d %d", &port_, &proxy_port_) != 2 || port_ <= 0 ||
      proxy_port_ <= 0)
    throw std::runtime_error("the fake sign-in server did not start");
}

FakeSigninServer::~FakeSigninServer() {
  ::close(stdin_fd_);
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

void FakeSigninServer::answer(const std::string& path, int status, const std::string& body,
                              const std::string& mode, double delay_seconds) {
  script_[path] = {{"status", status}, {"body", body}, {"mode", mode}, {"delay", delay_seconds}};
  write_script();
}

// Status 0 lifts an earlier refusal.
void FakeSigninServer::refuse_tunnels(int status) {
  if (status == 0)
    script_.erase("CONNECT");
  else
    script_["CONNECT"] = {{"status", status}};
  write_script();
}

std::vector<std::string> FakeSigninServer::tunnels() const {
  std::vector<std::string> targets;
  std::ifstream log(dir_.path() / "proxy.jsonl");
  for (std::string line; std::getline(log, line);)
    targets.push_back(nlohmann::json::parse(line).get<std::string>());
  return targets;
}

void FakeSigninServer::write_script() {
  const auto file = dir_.path() / "script.json";
  const auto partial = dir_.path() / "script.json.new";
  std::ofstream(partial) << script_.dump();
  // Renaming within one directory replaces the file in one step, so a reader never sees half a
  // script. The temporary stream above is already closed, and its data written, by this point.
  std::filesystem::rename(partial, file);
}

std::vector<nlohmann::json> FakeSigninServer::requests() const {
  std::vector<nlohmann::json> requests;
  // If the log does not exist yet, the stream fails to open and the result is empty.
  std::ifstream log(dir_.path() / "requests.jsonl");
  for (std::string line; std::getline(log, line);) requests.push_back(nlohmann::json::parse(line));
  return requests;
}

std::string unreachable_origin() {
  // Bind a port, then let it go: nothing listens there afterwards.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0, which makes bind pick a free one; getsockname then tells which.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  (void)::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

void clear_proxy_environment() {
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                           "no_proxy", "NO_PROXY"})
    ::unsetenv(name);
}

}  // namespace signin::test
