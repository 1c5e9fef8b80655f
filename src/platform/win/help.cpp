#include "help.h"

#include <utility>

namespace win {

namespace {
std::function<void(const WinHelpCall&)> g_listener;
}  // namespace

void SetWinHelpListener(std::function<void(const WinHelpCall&)> listener) {
  g_listener = std::move(listener);
}

bool WinHelp(QWidget* owner, const char* file, unsigned command, unsigned long data) {
  if (g_listener) g_listener(WinHelpCall{owner, file ? file : "", command, data});
  // No viewer yet: every request is refused.
  return false;
}

}  // namespace win
