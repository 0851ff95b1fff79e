#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <system_error>
#include <utility>

#include "runtime/threads/workers.h"

/// A thread starter that starts `allowed` threads and then fails as a full
/// process table would; `asked`, when given, counts every start asked of it.
inline TThreadStarter FailingAfter(
    unsigned allowed,
    std::shared_ptr<std::atomic<unsigned>> asked = std::make_shared<std::atomic<unsigned>>(0)) {
  return [asked, allowed](std::function<void()> body) {
    if (asked->fetch_add(1) >= allowed)
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return StartQuietThread(std::move(body));
  };
}
