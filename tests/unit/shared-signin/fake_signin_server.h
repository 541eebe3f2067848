// Starts fake_signin_server.py for one test and scripts its answers.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/unit/shared-signin/temp_dir.h"

namespace signin::test {

class FakeSigninServer {
 public:
  // Starts the server with a fresh test CA; throws when it does not come up.
  FakeSigninServer();
  FakeSigninServer(const FakeSigninServer&) = delete;
  FakeSigninServer& operator=(const FakeSigninServer&) = delete;
  ~FakeSigninServer();

  std::string origin() const { return "https://127.0.0.1:" + std::to_string(port_); }
  std::string ca_file() const { return (dir_.path() / "ca.pem").string(); }
  // The server's CONNECT proxy, for the proxy variables.
  std::string proxy_url() const { return "http://127.0.0.1:" + std::to_string(proxy_port_); }

  // How the server answers requests to `path`: mode "normal", "hold_body" or "silent".
  void answer(const std::string& path, int status, const std::string& body,
              const std::string& mode = "normal", double delay_seconds = 0);

  // Every request received so far: {"method", "path", "headers", "body"}.
  std::vector<nlohmann::json> requests() const;

  // Makes the proxy refuse every tunnel with this status (0: accept them again).
  void refuse_tunnels(int status);

  // The host:port of every tunnel asked of the proxy so far.
  std::vector<std::string> tunnels() const;

 private:
  void write_script();

  TempDir dir_;
  nlohmann::json script_ = nlohmann::json::object();
  pid_t pid_ = -1;
  int stdin_fd_ = -1;
  int port_ = 0;
  int proxy_port_ = 0;
};

// An https origin on 127.0.0.1 where nothing listens.
std::string unreachable_origin();

// Clears the proxy variables, so that requests to 127.0.0.1 go straight to the server.
void clear_proxy_environment();

}  // namespace signin::test
