// The help viewer, reached as WinHelp.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace win {

inline constexpr unsigned HELP_CONTEXT = 1;
inline constexpr unsigned HELP_INDEX = 3;
inline constexpr unsigned HELP_CONTENTS = 3;

// Shows topic `data` (HELP_CONTEXT) or the contents (HELP_INDEX) of the
// help file `file` (a name resolved without regard to case next to the
// executable and in the installed data folder). false when the viewer
// refuses: no such file or topic, or a command it does not know.
bool WinHelp(QWidget* owner, const char* file, unsigned command, unsigned long data);

// Every WinHelp call is reported here before the viewer acts (tests and
// diagnostics watch the requests; the viewer still does its work).
struct WinHelpCall {
  QWidget* owner;
  std::string file;
  unsigned command;
  unsigned long data;
};
void SetWinHelpListener(std::function<void(const WinHelpCall&)> listener);

}  // namespace win
