// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
#include "text.h"

#include "platform/win/language.h"

namespace app {

// Looks texts up through the win functions and converts them to local 8-bit bytes, while
// placeholders are filled in bytewise.
std::string Translated(const char* context, const char* text) {
  return win::Translate(context, text).toLocal8Bit().toStdString();
}

std::string ShownReason(const std::string& reason) { return win::ShownReason(reason).toLocal8Bit().toStdString(); }

std::string WithArg(std::string_view format, std::string_view arg) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    // The bounds test lets a final % through as text; "%10" with arg "C" gives "C0", and a %1
    // inside arg stays.
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '1') {
      out += arg;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

}  // namespace app
