// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// user.DOSATTRIB values byte for byte as Samba keeps them with "store dos
// attributes": made by Samba 4.17's own marshalling (python3-samba,
// ndr_pack of xattr.DOSATTRIB) with the valid flags "attributes and
// creation time" and one fixed creation time. Version 3 repeats the
// attributes in its text; version 5 leaves the text empty, so the record
// alone says what they are.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace testutil {

inline std::string SambaV5(uint8_t attr) {
  std::string v(
      "\x00\x00\x05\x00\x05\x00\x00\x00\x11\x00\x00\x00\x27\x00\x00\x00"
      "\x00\x80\x3e\xd5\xde\xb1\xd9\x01",
      24);
  v[12] = static_cast<char>(attr);
  return v;
}

// The text's length moves the record: "0x7" and "0x27" are padded apart.
inline std::string SambaV3(uint8_t attr) {
  const std::string tail("\x11\x00\x00\x00", 4);
  const std::string times(
      "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
      "\x00\x80\x3e\xd5\xde\xb1\xd9\x01\x00\x00\x00\x00\x00\x00\x00\x00",
      36);
  std::string word("\x00\x00\x00\x00", 4);
  word[0] = static_cast<char>(attr);
  switch (attr) {
    case 0x27: return std::string("0x27\x00\x00\x03\x00\x03\x00\x00\x00", 12) + tail + word + times;
    case 0x20: return std::string("0x20\x00\x00\x03\x00\x03\x00\x00\x00", 12) + tail + word + times;
    case 0x07: return std::string("0x7\x00\x03\x00\x03\x00", 8) + tail + word + times;
    default: throw std::invalid_argument("no Samba version 3 fixture for this attribute");
  }
}

}  // namespace testutil
