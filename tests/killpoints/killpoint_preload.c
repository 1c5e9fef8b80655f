/* SPDX-License-Identifier: GPL-3.0-or-later
 * Copyright (C) 2026 The Tovaki authors
 *
 * A fault library for LD_PRELOAD: counts the program's file calls on files
 * beneath one folder and kills the process with SIGKILL at call number N,
 * as kill -9 or a power cut would stop it there. Calls on anything else
 * (the program's own libraries, fonts, /proc) are not counted.
 *
 * Environment:
 *   TOVAKI_KILL_UNDER  the folder: calls on paths beneath it, and on
 *                      descriptors opened beneath it, count (required)
 *   TOVAKI_KILL_AT     N, counted from 1; unset or 0: count only
 *   TOVAKI_KILL_TRACE  a file that gets one line per counted call,
 *                      "N call detail", the killed one included
 *   TOVAKI_KILL_PARENT 1: at call N the parent is killed instead, and this
 *                      process goes on (a server whose client dies there)
 *
 * Counted: open, openat, creat (and their 64 forms), openat2 and renameat2
 * made through syscall(), read, write, pread, pwrite and their vector
 * forms, fsync, fdatasync, ftruncate, fallocate, rename, renameat,
 * renameat2, link, linkat, symlink, unlink, unlinkat, mkdir, mkdirat,
 * rmdir, chmod, fchmod, fchmodat, truncate, setxattr, lsetxattr, fsetxattr
 * and their remove forms, fcntl (locks among them), flock.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#define KP_MAX_FD 65536

static atomic_bool g_tracked[KP_MAX_FD];
static atomic_long g_count;
static long g_killAt;
static bool g_killParent;
static char g_under[4096];
static size_t g_underLen;
static int g_traceFd = -1;
static bool g_ready;

/* The next definition of name: libc's, or a sanitizer's in front of it. */
#define KP_REAL(type, name) \
  static type real;         \
  if (!real) real = (type)dlsym(RTLD_NEXT, name)

typedef ssize_t (*WriteFn)(int, const void*, size_t);
typedef int (*OpenFn)(const char*, int, ...);
typedef int (*OpenAtFn)(int, const char*, int, ...);

static void Trace(long n, const char* call, const char* detail) {
  if (g_traceFd < 0) return;
  KP_REAL(WriteFn, "write");
  char line[4608];
  int len = snprintf(line, sizeof line, "%ld %s %s\n", n, call, detail ? detail : "");
  if (len <= 0) return;
  if ((size_t)len >= sizeof line) len = (int)sizeof line - 1;
  (void)real(g_traceFd, line, (size_t)len);
}

/* One counted call: at number N the process dies before making it. */
static void Count(const char* call, const char* detail) {
  const long n = atomic_fetch_add(&g_count, 1) + 1;
  Trace(n, call, detail);
  if (g_killAt > 0 && n == g_killAt && g_killParent) {
    kill(getppid(), SIGKILL);
    return;
  }
  if (g_killAt > 0 && n == g_killAt) {
    kill(getpid(), SIGKILL);
    for (;;) pause();
  }
}

static bool Beneath(const char* abs) {
  if (!g_ready || g_underLen == 0 || !abs) return false;
  if (strncmp(abs, g_under, g_underLen) != 0) return false;
  return abs[g_underLen] == '\0' || abs[g_underLen] == '/';
}

static bool TrackedFd(int fd) { return fd >= 0 && fd < KP_MAX_FD && atomic_load(&g_tracked[fd]); }

static int Track(int fd, bool on) {
  if (fd >= 0 && fd < KP_MAX_FD) atomic_store(&g_tracked[fd], on);
  return fd;
}

/* Whether path (relative to dirfd) lies beneath the folder: absolute
 * paths and those relative to the working directory by their text, those
 * relative to a descriptor by that descriptor. */
static bool PathBeneath(int dirfd, const char* path) {
  if (!g_ready || !path) return false;
  /* "/proc/self/fd/N": the entry behind descriptor N, for the calls that
   * take no O_PATH descriptor (extended attributes, chmod). */
  static const char kFdPrefix[] = "/proc/self/fd/";
  if (strncmp(path, kFdPrefix, sizeof kFdPrefix - 1) == 0) {
    char* end = NULL;
    const long fd = strtol(path + sizeof kFdPrefix - 1, &end, 10);
    if (end != path + sizeof kFdPrefix - 1 && (*end == '\0' || *end == '/')) return TrackedFd((int)fd);
  }
  if (path[0] == '/') return Beneath(path);
  if (dirfd != AT_FDCWD) return TrackedFd(dirfd);
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) return false;
  char abs[8192];
  snprintf(abs, sizeof abs, "%s/%s", cwd, path);
  return Beneath(abs);
}

static bool CountFd(const char* call, int fd) {
  if (!TrackedFd(fd)) return false;
  char detail[32];
  snprintf(detail, sizeof detail, "fd %d", fd);
  Count(call, detail);
  return true;
}

__attribute__((constructor)) static void Init(void) {
  const char* under = getenv("TOVAKI_KILL_UNDER");
  if (!under || !*under) return;
  snprintf(g_under, sizeof g_under, "%s", under);
  g_underLen = strlen(g_under);
  while (g_underLen > 1 && g_under[g_underLen - 1] == '/') g_under[--g_underLen] = '\0';
  const char* at = getenv("TOVAKI_KILL_AT");
  g_killAt = at ? strtol(at, NULL, 10) : 0;
  const char* parent = getenv("TOVAKI_KILL_PARENT");
  g_killParent = parent && strcmp(parent, "1") == 0;
  const char* trace = getenv("TOVAKI_KILL_TRACE");
  if (trace && *trace) {
    KP_REAL(OpenFn, "open");
    g_traceFd = real(trace, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  }
  g_ready = true;
}

static bool TakesMode(int flags) { return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE; }

/* ---- opening ----------------------------------------------------------- */

#define KP_OPEN(fn)                                   \
  int fn(const char* path, int flags, ...) {          \
    KP_REAL(OpenFn, #fn);                             \
    mode_t mode = 0;                                  \
    if (TakesMode(flags)) {                           \
      va_list ap;                                     \
      va_start(ap, flags);                            \
      mode = (mode_t)va_arg(ap, int);                 \
      va_end(ap);                                     \
    }                                                 \
    const bool beneath = PathBeneath(AT_FDCWD, path); \
    if (beneath) Count(#fn, path);                    \
    const int fd = real(path, flags, mode);           \
    return fd >= 0 ? Track(fd, beneath) : fd;         \
  }
KP_OPEN(open)
KP_OPEN(open64)

#define KP_OPENAT(fn)                                   \
  int fn(int dirfd, const char* path, int flags, ...) { \
    KP_REAL(OpenAtFn, #fn);                             \
    mode_t mode = 0;                                    \
    if (TakesMode(flags)) {                             \
      va_list ap;                                       \
      va_start(ap, flags);                              \
      mode = (mode_t)va_arg(ap, int);                   \
      va_end(ap);                                       \
    }                                                   \
    const bool beneath = PathBeneath(dirfd, path);      \
    if (beneath) Count(#fn, path);                      \
    const int fd = real(dirfd, path, flags, mode);      \
    return fd >= 0 ? Track(fd, beneath) : fd;           \
  }
KP_OPENAT(openat)
KP_OPENAT(openat64)

int creat(const char* path, mode_t mode) { return open(path, O_CREAT | O_WRONLY | O_TRUNC, mode); }
int creat64(const char* path, mode_t mode) { return open(path, O_CREAT | O_WRONLY | O_TRUNC, mode); }

/* openat2 has no glibc wrapper (and renameat2 none in older ones): programs
 * reach them through syscall(). Arguments travel as machine words. */
long syscall(long number, ...) {
  typedef long (*SyscallFn)(long, ...);
  KP_REAL(SyscallFn, "syscall");
  va_list ap;
  va_start(ap, number);
  long a[6];
  for (int i = 0; i < 6; ++i) a[i] = va_arg(ap, long);
  va_end(ap);
#ifdef SYS_openat2
  if (number == SYS_openat2) {
    const bool beneath = PathBeneath((int)a[0], (const char*)a[1]);
    if (beneath) Count("openat2", (const char*)a[1]);
    const long fd = real(number, a[0], a[1], a[2], a[3], a[4], a[5]);
    if (fd >= 0) Track((int)fd, beneath);
    return fd;
  }
#endif
#ifdef SYS_renameat2
  if (number == SYS_renameat2 &&
      (PathBeneath((int)a[0], (const char*)a[1]) || PathBeneath((int)a[2], (const char*)a[3])))
    Count("renameat2", (const char*)a[1]);
#endif
  return real(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}

int close(int fd) {
  typedef int (*Fn)(int);
  KP_REAL(Fn, "close");
  Track(fd, false);
  return real(fd);
}

int dup(int fd) {
  typedef int (*Fn)(int);
  KP_REAL(Fn, "dup");
  const int r = real(fd);
  return r >= 0 ? Track(r, TrackedFd(fd)) : r;
}

int dup2(int fd, int to) {
  typedef int (*Fn)(int, int);
  KP_REAL(Fn, "dup2");
  const int r = real(fd, to);
  return r >= 0 ? Track(r, TrackedFd(fd)) : r;
}

int dup3(int fd, int to, int flags) {
  typedef int (*Fn)(int, int, int);
  KP_REAL(Fn, "dup3");
  const int r = real(fd, to, flags);
  return r >= 0 ? Track(r, TrackedFd(fd)) : r;
}

/* ---- calls on a descriptor --------------------------------------------- */

#define KP_FD_CALL(ret, fn, params, args) \
  ret fn params {                         \
    typedef ret(*Fn) params;              \
    KP_REAL(Fn, #fn);                     \
    CountFd(#fn, fd);                     \
    return real args;                     \
  }
KP_FD_CALL(ssize_t, read, (int fd, void* buf, size_t n), (fd, buf, n))
KP_FD_CALL(ssize_t, write, (int fd, const void* buf, size_t n), (fd, buf, n))
KP_FD_CALL(ssize_t, pread, (int fd, void* buf, size_t n, off_t at), (fd, buf, n, at))
KP_FD_CALL(ssize_t, pread64, (int fd, void* buf, size_t n, off64_t at), (fd, buf, n, at))
KP_FD_CALL(ssize_t, pwrite, (int fd, const void* buf, size_t n, off_t at), (fd, buf, n, at))
KP_FD_CALL(ssize_t, pwrite64, (int fd, const void* buf, size_t n, off64_t at), (fd, buf, n, at))
KP_FD_CALL(ssize_t, readv, (int fd, const struct iovec* v, int n), (fd, v, n))
KP_FD_CALL(ssize_t, writev, (int fd, const struct iovec* v, int n), (fd, v, n))
KP_FD_CALL(ssize_t, preadv, (int fd, const struct iovec* v, int n, off_t at), (fd, v, n, at))
KP_FD_CALL(ssize_t, pwritev, (int fd, const struct iovec* v, int n, off_t at), (fd, v, n, at))
KP_FD_CALL(int, fsync, (int fd), (fd))
KP_FD_CALL(int, fdatasync, (int fd), (fd))
KP_FD_CALL(int, ftruncate, (int fd, off_t len), (fd, len))
KP_FD_CALL(int, ftruncate64, (int fd, off64_t len), (fd, len))
KP_FD_CALL(int, fallocate, (int fd, int mode, off_t at, off_t len), (fd, mode, at, len))
KP_FD_CALL(int, fallocate64, (int fd, int mode, off64_t at, off64_t len), (fd, mode, at, len))
KP_FD_CALL(int, fchmod, (int fd, mode_t mode), (fd, mode))
KP_FD_CALL(int, flock, (int fd, int op), (fd, op))
KP_FD_CALL(int, fsetxattr, (int fd, const char* name, const void* v, size_t n, int flags), (fd, name, v, n, flags))
KP_FD_CALL(int, fremovexattr, (int fd, const char* name), (fd, name))

/* fcntl's third argument is an int or a pointer: one machine word. */
#define KP_FCNTL(fn)                                                                   \
  int fn(int fd, int cmd, ...) {                                                       \
    typedef int (*Fn)(int, int, ...);                                                  \
    KP_REAL(Fn, #fn);                                                                  \
    va_list ap;                                                                        \
    va_start(ap, cmd);                                                                 \
    void* arg = va_arg(ap, void*);                                                     \
    va_end(ap);                                                                        \
    if (TrackedFd(fd)) {                                                               \
      char detail[48];                                                                 \
      snprintf(detail, sizeof detail, "fd %d cmd %d", fd, cmd);                        \
      Count(#fn, detail);                                                              \
    }                                                                                  \
    const int r = real(fd, cmd, arg);                                                  \
    if (r >= 0 && (cmd == F_DUPFD || cmd == F_DUPFD_CLOEXEC)) Track(r, TrackedFd(fd)); \
    return r;                                                                          \
  }
KP_FCNTL(fcntl)
KP_FCNTL(fcntl64)

/* ---- calls on names ---------------------------------------------------- */

#define KP_PATH_CALL(fn, params, args, dirfd, path) \
  int fn params {                                   \
    typedef int(*Fn) params;                        \
    KP_REAL(Fn, #fn);                               \
    if (PathBeneath(dirfd, path)) Count(#fn, path); \
    return real args;                               \
  }
KP_PATH_CALL(unlink, (const char* p), (p), AT_FDCWD, p)
KP_PATH_CALL(unlinkat, (int d, const char* p, int f), (d, p, f), d, p)
KP_PATH_CALL(rmdir, (const char* p), (p), AT_FDCWD, p)
KP_PATH_CALL(mkdir, (const char* p, mode_t m), (p, m), AT_FDCWD, p)
KP_PATH_CALL(mkdirat, (int d, const char* p, mode_t m), (d, p, m), d, p)
KP_PATH_CALL(chmod, (const char* p, mode_t m), (p, m), AT_FDCWD, p)
KP_PATH_CALL(fchmodat, (int d, const char* p, mode_t m, int f), (d, p, m, f), d, p)
KP_PATH_CALL(truncate, (const char* p, off_t len), (p, len), AT_FDCWD, p)
KP_PATH_CALL(setxattr, (const char* p, const char* n, const void* v, size_t s, int f), (p, n, v, s, f), AT_FDCWD, p)
KP_PATH_CALL(lsetxattr, (const char* p, const char* n, const void* v, size_t s, int f), (p, n, v, s, f), AT_FDCWD, p)
KP_PATH_CALL(removexattr, (const char* p, const char* n), (p, n), AT_FDCWD, p)
KP_PATH_CALL(lremovexattr, (const char* p, const char* n), (p, n), AT_FDCWD, p)

#define KP_TWO_PATH_CALL(fn, params, args, d1, p1, d2, p2)          \
  int fn params {                                                   \
    typedef int(*Fn) params;                                        \
    KP_REAL(Fn, #fn);                                               \
    if (PathBeneath(d1, p1) || PathBeneath(d2, p2)) Count(#fn, p2); \
    return real args;                                               \
  }
KP_TWO_PATH_CALL(rename, (const char* a, const char* b), (a, b), AT_FDCWD, a, AT_FDCWD, b)
KP_TWO_PATH_CALL(renameat, (int da, const char* a, int db, const char* b), (da, a, db, b), da, a, db, b)
KP_TWO_PATH_CALL(renameat2, (int da, const char* a, int db, const char* b, unsigned f), (da, a, db, b, f), da, a, db, b)
KP_TWO_PATH_CALL(link, (const char* a, const char* b), (a, b), AT_FDCWD, a, AT_FDCWD, b)
KP_TWO_PATH_CALL(linkat, (int da, const char* a, int db, const char* b, int f), (da, a, db, b, f), da, a, db, b)
KP_TWO_PATH_CALL(symlink, (const char* a, const char* b), (a, b), AT_FDCWD, b, AT_FDCWD, b)
