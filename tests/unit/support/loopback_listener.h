#pragma once

// A TCP listener on a free loopback port, for the probe's tests.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// A TCP listener on a free loopback port. With `backlog_full`, its accept queue is filled and
// never drained, so further handshakes get no answer: a server that swallows connections.
class Listener {
 public:
  explicit Listener(int family = AF_INET, bool backlog_full = false) : family_(family) {
    fd_ = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_storage address{};
    socklen_t length;
    if (family == AF_INET) {
      auto* in = reinterpret_cast<sockaddr_in*>(&address);
      in->sin_family = AF_INET;
      in->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      length = sizeof *in;
    } else {
      auto* in6 = reinterpret_cast<sockaddr_in6*>(&address);
      in6->sin6_family = AF_INET6;
      in6->sin6_addr = in6addr_loopback;
      length = sizeof *in6;
    }
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), length), 0);
    EXPECT_EQ(listen(fd_, 0), 0);
    EXPECT_EQ(getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length), 0);
    port_ = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&address)->sin_port
                                    : reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    if (backlog_full) fill_backlog();
  }
  ~Listener() {
    for (int fd : fillers_) close(fd);
    close(fd_);
  }

  std::uint16_t port() const { return port_; }
  int fd() const { return fd_; }
  std::string url(const char* scheme = "http") const {
    const std::string host = family_ == AF_INET ? "127.0.0.1" : "[::1]";
    return std::string(scheme) + "://" + host + ":" + std::to_string(port_) + "/";
  }

 private:
  void fill_backlog() {
    // Connections the kernel completes but nobody accepts, until one no longer completes.
    for (int i = 0; i < 8; ++i) {
      const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      sockaddr_in in{};
      in.sin_family = AF_INET;
      in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      in.sin_port = htons(port_);
      (void)connect(fd, reinterpret_cast<sockaddr*>(&in), sizeof in);  // non-blocking: it completes or not
      fillers_.push_back(fd);
    }
    usleep(200 * 1000);
  }

  int family_;
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::vector<int> fillers_;
};

}  // namespace test_support
