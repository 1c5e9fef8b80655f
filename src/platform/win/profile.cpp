#include "profile.h"

namespace win {

namespace {
const std::string g_noError;
}  // namespace

// Placeholder until the profile functions land: every key reads its default.
uint16_t GetPrivateProfileInt(const char*, const char*, int def, const char*) {
  return static_cast<uint16_t>(def);
}
bool WritePrivateProfileString(const char*, const char*, const char*, const char*) { return false; }
bool FlushPrivateProfile(const char*) { return true; }
void DiscardPrivateProfile(const char*) {}
const std::string& ProfileErrorReason() { return g_noError; }

}  // namespace win
