// Options of the platform host, taken before the program starts: which
// host directory or disk image each drive letter is, the boot drive, the
// Windows version reported, the restart command.
#pragma once

#include <optional>

namespace host {

// Reads and removes the host's options from argv (Qt's own options stay).
// Sets up the machine and returns nullopt to go on; returns the exit code
// when the program is to end now (0 after --help or --version, 2 after a bad
// option, with one line on standard error).
std::optional<int> ConfigureMachine(int& argc, char** argv);

}  // namespace host
