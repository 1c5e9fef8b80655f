#include "restart.h"

#include <utility>

namespace win {

namespace {
std::vector<std::string> g_restartCommand;
}  // namespace

void SetRestartCommand(std::vector<std::string> argv) { g_restartCommand = std::move(argv); }

int ExitWindows(uint32_t, uint16_t) {
  // No restart command runs yet: the machine does not end.
  return 0;
}

}  // namespace win
