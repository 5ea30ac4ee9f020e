#pragma once
// A small file system for a test: a full disk, or a second file system beside /tmp.
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace glimby::testing {

// A small file system of its own, mounted in a mount namespace of this test process so
// that nothing outside sees it and it goes with the process.
inline bool mount_small_disk(const std::filesystem::path& where, const std::string& size, std::string& why) {
  if (::geteuid() != 0) {
    why = "mounting a small file system needs root";
    return false;
  }
  if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    why = std::string("no mount namespace: ") + std::strerror(errno);
    return false;
  }
  std::filesystem::create_directories(where);
  if (::mount("tmpfs", where.c_str(), "tmpfs", 0, ("size=" + size + ",mode=0755").c_str()) != 0) {
    why = std::string("tmpfs could not be mounted: ") + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace glimby::testing
