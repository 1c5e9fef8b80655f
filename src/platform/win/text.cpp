// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
#include "text.h"

#include <dlfcn.h>
#include <linux/limits.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "text_module.h"

namespace win {

namespace {

// Zero-initialised, so translate is null until SetTextSource hands one in; from then on
// TranslatedText uses it and no longer consults the module.
TextSource g_source{};

// The module's functions, once looked for: null when it is not there or
// not needed.
struct Module {
  TovakiTranslateFn translate = nullptr;
};

const char* Variable(const char* name) {
  const char* v = std::getenv(name);
  // A variable set to "" counts as unset, so an empty LC_ALL lets LC_MESSAGES or LANG decide.
  return v && *v ? v : nullptr;
}

const char* MessagesLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* v = Variable(name)) return v;
  }
  return "";
}

const Module& LoadedModule() {
  // The initialiser runs once, at the first call, and its result is kept even when nothing was
  // loaded: a later change of the environment has no effect.
  static const Module module = [] {
    Module m;
    if (TextsAsWrittenSuffice()) return m;
    const std::string path = TextModulePath();
    if (path.empty()) return m;
    // Kept loaded: it holds the translations for the rest of the run.
    void* lib = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) return m;
    // A missing symbol leaves translate null, which reads the same as no module.
    m.translate = reinterpret_cast<TovakiTranslateFn>(::dlsym(lib, kTovakiTranslate));
    return m;
  }();
  return module;
}

// What the module gave, freed; the text as written when it gave nothing.
std::string Taken(char* given, std::string_view asWritten) {
  if (!given) return std::string(asWritten);
  std::string out(given);
  std::free(given);
  return out;
}

// The part before territory, encoding or modifier, in lower case: "ja_JP.UTF-8" gives "ja".
std::string LanguageOf(std::string_view name) {
  std::string language;
  for (char c : name) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    language += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return language;
}

bool IsCLocale(std::string_view name) {
  // The encoding is dropped first, so "C.UTF-8" counts as C too.
  const std::string_view base = name.substr(0, name.find('.'));
  return name.empty() || base == "C" || base == "POSIX";
}

bool IsFile(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

}  // namespace

bool TextsAsWrittenSuffice(const char* messagesLocale, const char* languages) {
  const std::string_view locale = messagesLocale ? messagesLocale : "";
  // In the C locale LANGUAGE is not looked at: "C" with "ja" still gives true.
  if (IsCLocale(locale)) return true;
  if (LanguageOf(locale) != "en") return false;
  std::string_view list = languages ? languages : "";
  while (!list.empty()) {
    const size_t colon = list.find(':');
    const std::string_view wanted = list.substr(0, colon);
    // One other language anywhere in the list is enough: "en_GB:ja" gives false at "ja". Empty
    // items are skipped.
    if (!wanted.empty() && !IsCLocale(wanted) && LanguageOf(wanted) != "en") return false;
    // The last item has no colon; npos + 1 would wrap to 0 and give the same list again, without
    // end.
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  return true;
}

bool TextsAsWrittenSuffice() { return TextsAsWrittenSuffice(MessagesLocale(), Variable("LANGUAGE")); }

std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  // readlink writes no terminating null, so the length comes from n.
  const std::string self(path, static_cast<size_t>(n));
  return self.substr(0, self.rfind('/'));
}

std::string TextModulePath() {
  const std::string folder = ProgramFolder();
  if (folder.empty()) return {};
  // The order decides: the first readable file wins.
  for (const std::string& path : {folder + "/" + kTovakiTextModule, folder + "/" + TOVAKI_TEXT_MODULE_FROM_BINDIR}) {
    if (IsFile(path)) return path;
  }
  return {};
}

void SetTextSource(TextSource source) { g_source = source; }

std::string TranslatedText(const char* context, const char* text) {
  if (g_source.translate) return g_source.translate(context, text);
  const Module& m = LoadedModule();
  return m.translate ? Taken(m.translate(context, text), text) : std::string(text);
}

std::string ReasonText(const dos::Reason& reason) {
  // The context must match the "reason" that the formats are marked with.
  return reason.textIn([](const char* format) { return TranslatedText("reason", format); });
}

}  // namespace win
