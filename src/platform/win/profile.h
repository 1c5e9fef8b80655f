// Profile functions over DOS paths: the sections and entries of an
// initialisation file such as MSDOS.SYS.
//
// Reads and writes are buffered per file: the first call for a file reads it
// once; writes change the buffered copy; FlushPrivateProfile writes it back
// in one replace and forgets the copy, so the next call reads the disk again.
#pragma once

#include <cstdint>
#include <string>

namespace win {

// The number that the entry key of section holds, or def when the file,
// section or entry is missing. 16-bit unsigned, as the program sees it.
uint16_t GetPrivateProfileInt(const char* section, const char* key, int def, const char* file);

// Sets entry key of section to value (a missing entry, section or file is
// added). true when the buffered copy took the change.
// WritePrivateProfileString(nullptr, nullptr, nullptr, file) flushes, as
// FlushPrivateProfile does.
bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file);

// Writes the buffered changes of file (if any) and drops the buffered copy.
// false when the write failed; the file is then as it was, and
// ProfileErrorReason() says why.
bool FlushPrivateProfile(const char* file);
// Drops the buffered copy of file without writing it.
void DiscardPrivateProfile(const char* file);

const std::string& ProfileErrorReason();

}  // namespace win
