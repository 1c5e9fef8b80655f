// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// libFuzzer target for the INI model: any bytes parse and write back
// unchanged, and a write chosen by the input's first byte changes one place,
// reads back, and is not repeated by the same write again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/win/ini/document.h"
#include "platform/win/ini/number.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using win::ini::Document;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Document doc = Document::Parse(bytes);
  Check(doc.Serialise() == bytes);

  static const char* const kSections[] = {"Options", "options", "\x83\x5D", "O"};
  static const char* const kKeys[] = {"Logo", "NetWork", "a", "BootMenuDelay"};
  static const char* const kValues[] = {"0", "1", "", " 5 ", "5;x", "-1", "1\r\n[x]"};
  const unsigned pick = size > 0 ? data[0] : 0;
  const char* section = kSections[pick % 4];
  const char* key = kKeys[(pick / 4) % 4];
  const std::string_view value = kValues[(pick / 16) % 7];

  doc.Set(section, key, value);
  const std::string after = doc.Serialise();
  const Document reparsed = Document::Parse(after);
  Check(reparsed.Serialise() == after);
  const auto read = reparsed.Value(section, key);
  Check(read.has_value() && doc.Value(section, key) == read);
  Check(!doc.Set(section, key, value));
  if (read) win::ini::ReadNumber(*read, 7);
  return 0;
}
