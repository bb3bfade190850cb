// Waiting for a condition instead of sleeping: polls until it holds or the time is up.
#pragma once

#include <chrono>
#include <functional>

namespace e2e {

using namespace std::chrono_literals;

// Generous by default: a loaded CI machine may need seconds where a desktop needs milliseconds.
inline constexpr std::chrono::milliseconds kDefaultTimeout = 20s;

bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = kDefaultTimeout);

}  // namespace e2e
