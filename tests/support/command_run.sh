# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# What the scripts that run the command itself share: counted failures and
# one run with its output kept. Needs $tovaki (the program) and $work (a
# folder for the output).
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run NAME EXPECTED_RC ARGS...: stdout in $work/NAME.out, stderr in .err
run() {
  local name=$1 want=$2
  shift 2
  "$tovaki" "$@" >"$work/$name.out" 2>"$work/$name.err"
  local rc=$?
  [ "$rc" = "$want" ] || fail "$name: exit $rc, expected $want ($(cat "$work/$name.err"))"
}
