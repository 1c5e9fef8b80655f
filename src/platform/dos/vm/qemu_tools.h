// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

// QEMU's own programs as Tovaki runs them: where they are, what their
// messages mean, how long each may take, and qemu-img's check of an image
// before it is used. Every one runs as a child that dies with us.
#pragma once

#include <sys/types.h>

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/fat/vm_format.h"

namespace dos::vm {

// The program's path on PATH, or "" when it is not installed.
std::string FindProgram(const char* name);

// The Debian package that has qemu-nbd and qemu-img.
inline constexpr const char* kQemuToolsPackage = "qemu-utils";

// One line out of what a QEMU program wrote on its standard error: the
// first message, without the program's name and the "could not open it"
// frames around the reason.
std::string QemuReason(std::string_view output);

// True when the output says that QEMU's image lock was refused: another
// program (a running machine) has the image open.
bool IsQemuLockRefusal(std::string_view output);

// The failure of a QEMU program whose output was output, saying reason:
// -kNotReady when QEMU's image lock was refused, else -kGeneralFailure.
Result QemuFailure(std::string_view output, Reason reason);

// How long one qemu-img run, or a qemu-nbd's start, answer or end, may
// take before it is killed: a hostile image (a FIFO somewhere in it) would
// otherwise keep us waiting for ever.
inline constexpr int kQemuSeconds = 10;

// "qemu-img did not finish within 10 seconds"; the verb as the caller has it.
Reason TooSlowReason(const char* program, const char* verb);

// A served image as QEMU is given it: its real path (links resolved) and
// the real folder that holds it, where QEMU runs, so that a name in the
// image relative to either means the same file. owner/group: the image
// file's, whose rights QEMU's programs run with; device/inode: the file
// the drive opened.
struct ServedImage {
  std::string path;
  std::string folder;
  VmFormat format = VmFormat::Raw;
  uid_t owner = 0;
  gid_t group = 0;
  dev_t device = 0;
  ino_t inode = 0;
};

class Confinement;

// Starts args[0] in folder cwd as a child that is killed when we end
// (even by SIGKILL), with fds[n] as its descriptor n (-1: /dev/null for
// 0 to 2, nothing for 3) and env as its whole environment; with
// listenPid, "LISTEN_PID=" and the child's own pid is added to env, as
// socket activation wants; inside walls (confine.h). The pid, or -1.
pid_t StartChild(const std::vector<std::string>& args, const std::string& cwd, std::array<int, 4> fds,
                 std::vector<std::string> env, bool listenPid, const Confinement& walls);

// Waits for a child of StartChild, killing it when it has not ended within
// seconds: its exit status, or -1 when it was killed or died by a signal
// (crashed: by a signal of its own, not ours).
int WaitForChild(pid_t pid, int seconds, bool* killed = nullptr, bool* crashed = nullptr);

// Our environment, without the variables named.
std::vector<std::string> EnvironmentWithout(std::initializer_list<std::string_view> names);

// Runs a QEMU program in cwd, inside walls, with its standard output and
// error captured: its exit status, kNotRun, kCrashed when it died by a
// signal, or kTooSlow when it was killed at the bound.
inline constexpr int kNotRun = -1;
inline constexpr int kTooSlow = -2;
inline constexpr int kCrashed = -3;
int RunQemuProgram(const std::vector<std::string>& args, const std::string& cwd, std::string& output,
                   const Confinement& walls);

// Why a QEMU program that ended with status (not 0, not kTooSlow) failed:
// that it did not run or crashed, else its own words.
Reason QemuProgramReason(const char* program, int status, std::string_view output);

// Runs `qemu-img check` on the image, inside walls, where the format has a
// check: success when it is sound (leaked clusters are harmless), else a
// QemuFailure. Only looks: nothing is mended.
Result CheckImage(const ServedImage& image, const Confinement& walls);

}  // namespace dos::vm
