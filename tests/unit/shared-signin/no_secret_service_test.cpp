// The secret-store entry and sign-out with no Secret Service on the bus. One test in its own
// process: the Secret Service client keeps its first connection for the process.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "shared-signin/src/signout.h"
#include "shared-signin/src/signout_stamp.h"
#include "shared-signin/src/store.h"
#include "tests/unit/shared-signin/fake_signin_server.h"
#include "tests/unit/shared-signin/temp_dir.h"

namespace signin {
namespace {

namespace fs = std::filesystem;

// A private session bus that can start no services at all.
class BareBus {
 public:
  // Writes the configuration, starts dbus-daemon as a child and waits until it prints its address.
  // The object is usable only after that, so a constructor that returns guarantees a listening
  // bus.
  BareBus() {
    const auto config = dir_.path() / "bus.conf";
    // The configuration names no service directory, so the daemon has nothing to start when a
    // client asks for the Secret Service.
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                             "Configuration 1.0//EN\" "
                             "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig><type>session</type>"
                             "<listen>unix:dir=" +
                                 dir_.path().string() +
                                 "</listen>"
                                 "<auth>EXTERNAL</auth>"
                                 "<policy context=\"default\"><allow send_destination=\"*\"/>"
                                 "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy>"
                                 "</busconfig>\n";
    int out[2];
    // O_CLOEXEC closes both pipe ends when the child runs the daemon; the copy that dup2 puts on
    // descriptor 1 lacks the flag and stays open as its output.
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const std::string config_arg = "--config-file=" + config.string();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::execlp("dbus-daemon", "dbus-daemon", config_arg.c_str(), "--nofork", "--print-address=1",
               nullptr);
      ::_exit(127);
    }
    ::close(out[1]);
    pollfd ready{out[0], POLLIN, 0};
    // The address may come in pieces, so reading goes on to the line break. Each wait lasts at
    // most 10 s, and if the child exits early, read returns 0 and the loop ends.
    while (address_.find('\n') == std::string::npos && ::poll(&ready, 1, 10000) == 1) {
      char buffer[256];
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      address_.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    if (address_.find('\n') == std::string::npos) throw std::runtime_error("no bus address");
    // Drops the line break, which is not part of the address.
    address_.resize(address_.find('\n'));
  }
  BareBus(const BareBus&) = delete;
  BareBus& operator=(const BareBus&) = delete;
  ~BareBus() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  const std::string& address() const { return address_; }

 private:
  // Members are destroyed after the destructor's body, so the directory with the socket outlasts
  // the daemon.
  test::TempDir dir_;
  pid_t pid_ = -1;
  std::string address_;
};

// Load, set and delete must all report an error; a load that returned "no record" would look like
// a signed-out device.
void expect_store_failures(const StoreCoordinates& coordinates) {
  const auto loaded = load_shared_record(coordinates);
  EXPECT_FALSE(loaded);
  EXPECT_FALSE(store_set(coordinates, "{}"));
  EXPECT_FALSE(store_delete(coordinates));
}

TEST(NoSecretServiceTest, EveryStoreOperationFailsAndSignOutIsNoVault) {
  test::clear_proxy_environment();
  const auto coordinates = shared_store_entry();
  {
    // No bus at all. Nothing is kept after this failure, so the next part gets a fresh start.
    test::TempDir nothing;
    // Names a socket that does not exist and applies only to this block.
    test::ScopedEnv address("DBUS_SESSION_BUS_ADDRESS",
                            "unix:path=" + (nothing.path() / "none").string());
    expect_store_failures(coordinates);
  }

  // Declared before the variable that points to it, so the variable goes out of scope first and
  // the daemon stops last.
  BareBus bus;
  test::ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.address());
  expect_store_failures(coordinates);

  test::TempDir temp;
  test::FakeSigninServer server;
  // Uses the normal lock wait: nothing holds the lock here, so the failure must come from the
  // store.
  SigninContext context{
      coordinates, temp.path() / "signin", kSigninLockWait,
      signin_http_client({.origin = server.origin(), .ca_file = server.ca_file()})};
  const auto result = sign_out_everywhere(context);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, SigninError::Kind::NoVault);
  EXPECT_EQ(result.error().text(), "no-vault");
  // Without a store nothing was signed out, so no stamp may claim it, and the lock must be
  // released.
  EXPECT_FALSE(fs::exists(temp.path() / "signin" / "signed-out-at"));
  EXPECT_FALSE(fs::exists(temp.path() / "signin" / "device.lock"));
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace signin
