// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
#include "host_path.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <vector>

#include "host_fd.h"
#include "platform/dos/testing.h"

namespace dos {

namespace {

// Resolves a relative host name to a descriptor without leaving the directory rootFd holds.
// OpenBeneath tries the kernel's openat2 first and falls back to Walk, which resolves "..", links
// and directories itself. The two flags here are shared by all calls in the process and decide
// whether openat2 is tried at all.
bool g_forceWalk = false;
bool g_openat2Refused = false;

// As many links as the kernel follows in one lookup.
constexpr int kMaxLinks = 40;

// Empty pieces are dropped, so "a//b/" gives a, b. With front set the parts go ahead of what is
// left, in order: "x/y" before "z" gives x, y, z.
void SplitInto(const std::string& path, std::deque<std::string>& out, bool front) {
  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    if (end > pos) parts.emplace_back(path, pos, end - pos);
    pos = end + 1;
  }
  if (front) {
    out.insert(out.begin(), parts.begin(), parts.end());
  } else {
    out.insert(out.end(), parts.begin(), parts.end());
  }
}

int Openat2(int rootFd, const std::string& rel, int flags) {
  open_how how{};
  how.flags = static_cast<__u64>(flags) | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  const char* name = rel.empty() ? "." : rel.c_str();
  int fd = -1;
  // The kernel gives EAGAIN when a rename or mount during the lookup keeps it from vouching for a
  // "..", so the lookup is tried again.
  do {
    fd = static_cast<int>(::syscall(SYS_openat2, rootFd, name, &how, sizeof how));
  } while (fd < 0 && errno == EAGAIN);
  return fd;
}

int Walk(int rootFd, const std::string& rel, int flags) {
  std::deque<std::string> todo;
  SplitInto(rel, todo, false);
  std::vector<Fd> dirs;  // the directories below the root walked into
  int links = 0;
  // Popping dirs is how ".." goes up: the parent is the descriptor walked through, whatever has
  // been renamed since.
  auto here = [&] { return dirs.empty() ? rootFd : dirs.back().get(); };
  while (!todo.empty()) {
    const std::string comp = std::move(todo.front());
    todo.pop_front();
    if (comp == ".") continue;
    if (comp == "..") {
      if (dirs.empty()) {
        errno = EXDEV;
        return -1;
      }
      dirs.pop_back();
      continue;
    }
    Fd entry(::openat(here(), comp.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!entry.ok()) return -1;
    struct stat st {};
    if (::fstat(entry.get(), &st) != 0) return -1;
    if (S_ISLNK(st.st_mode)) {
      if (++links > kMaxLinks) {
        errno = ELOOP;
        return -1;
      }
      // The spare bytes tell a whole target from a cut one: readlinkat filling the buffer means
      // the link grew after fstat.
      std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
      const ssize_t n = ::readlinkat(entry.get(), "", target.data(), target.size());
      if (n < 0) return -1;
      if (static_cast<size_t>(n) >= target.size()) {
        errno = ENAMETOOLONG;
        return -1;
      }
      const std::string to(target.data(), static_cast<size_t>(n));
      if (to.empty() || to.front() == '/') {
        errno = EXDEV;
        return -1;
      }
      // The link is not pushed on dirs, so its target resolves from the directory holding it: a/b
      // linking to "../c" leaves a and opens c.
      SplitInto(to, todo, true);
      continue;
    }
    if (todo.empty()) {
      if (flags & O_PATH) {
        if ((flags & O_DIRECTORY) && !S_ISDIR(st.st_mode)) {
          errno = ENOTDIR;
          return -1;
        }
        return entry.release();
      }
      // Opened again for real; O_NOFOLLOW keeps a link swapped in since out.
      Fd real(::openat(here(), comp.c_str(), flags | O_NOFOLLOW | O_CLOEXEC));
      if (!real.ok()) return -1;
      struct stat now {};
      if (::fstat(real.get(), &now) != 0) return -1;
      if (now.st_dev != st.st_dev || now.st_ino != st.st_ino) {
        errno = EAGAIN;
        return -1;
      }
      return real.release();
    }
    if (!S_ISDIR(st.st_mode)) {
      errno = ENOTDIR;
      return -1;
    }
    dirs.push_back(std::move(entry));
  }
  // Reached when no component is left to open, as for "", "." or "a/..".
  return ::openat(here(), ".", flags | O_CLOEXEC);
}

}  // namespace

int OpenBeneath(int rootFd, const std::string& rel, int flags) {
  if (!g_forceWalk && !g_openat2Refused) {
    const int fd = Openat2(rootFd, rel, flags);
    if (fd >= 0 || (errno != ENOSYS && errno != EPERM)) return fd;
    // Older kernel or a sandbox's filter: the walk for the rest of the run.
    if (errno == ENOSYS) g_openat2Refused = true;
  }
  return Walk(rootFd, rel, flags);
}

void UseComponentWalk(bool on) { g_forceWalk = on; }

}  // namespace dos
