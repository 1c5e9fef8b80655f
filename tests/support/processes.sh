# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Tovaki authors
#
# The processes a test script starts, ended when it ends. Each is kept by
# its pid and its start time: a process that has ended meanwhile may have
# left its pid to another test's (the kernel reuses pids quickly on a busy
# machine), and that one must never be signalled.
pids=()

# The start time of process PID in clock ticks since boot; nothing when it
# is gone.
start_time_of() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  stat=${stat##*) }  # past the name, which may hold spaces
  # shellcheck disable=SC2086
  set -- $stat
  echo "${20}"
}

# own PID...: end PID with the script.
own() {
  local p
  for p; do pids+=("$p:$(start_time_of "$p")"); done
}

# Ends every owned process that is still the one started.
end_owned() {
  local entry p started
  for entry in "${pids[@]}"; do
    p=${entry%%:*} started=${entry#*:}
    # It may end between the look and the signal.
    if [ -n "$started" ] && [ "$(start_time_of "$p")" = "$started" ]; then kill "$p" 2>/dev/null || true; fi
  done
}
