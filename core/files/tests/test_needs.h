#pragma once
// What a test needs from the machine (root for a mount, an unprivileged user, a file system
// that keeps extended attributes). On a developer's machine that lacks it the test is skipped
// with the reason; under CI, which runs as root on a machine that has it all, a missing need
// fails the test, because a skip there would check nothing.
#include <gtest/gtest.h>

#include <cstdlib>

#define GLIMBY_NEEDS(condition, why)            \
  do {                                          \
    if (!(condition)) {                         \
      if (std::getenv("CI")) FAIL() << (why);   \
      GTEST_SKIP() << (why);                    \
    }                                           \
  } while (0)
