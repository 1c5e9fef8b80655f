// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "qemu_files.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

#include "platform/dos/ascii.h"
#include "platform/dos/reason.h"

namespace dos::vm {

namespace {

// ---- The few JSON values qemu-img's description is made of ----------------

struct Json {
  enum Kind { Null, Scalar, String, Array, Object } kind = Null;
  std::string text;
  std::vector<Json> items;
  // An object's members, keys[i] naming values[i]: a pair would need Json
  // complete here, which a vector of it does not.
  std::vector<std::string> keys;
  std::vector<Json> values;

  const Json* member(std::string_view name) const {
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == name) return &values[i];
    }
    return nullptr;
  }
};

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : s_(text) {}

  bool document(Json& out) {
    if (!value(out, 0)) return false;
    space();
    return at_ == s_.size();
  }

 private:
  static constexpr int kMaxDepth = 32;

  void space() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\n' || s_[at_] == '\r' || s_[at_] == '\t')) ++at_;
  }
  bool eat(char c) {
    space();
    if (at_ >= s_.size() || s_[at_] != c) return false;
    ++at_;
    return true;
  }

  bool value(Json& out, int depth) {
    if (depth > kMaxDepth) return false;
    space();
    if (at_ >= s_.size()) return false;
    const char c = s_[at_];
    if (c == '{') return object(out, depth);
    if (c == '[') return array(out, depth);
    if (c == '"') {
      out.kind = Json::String;
      return string(out.text);
    }
    // Numbers, true, false, null: their text is enough.
    const size_t start = at_;
    while (at_ < s_.size() && std::strchr(",]} \n\r\t", s_[at_]) == nullptr) ++at_;
    if (at_ == start) return false;
    out.kind = Json::Scalar;
    out.text = std::string(s_.substr(start, at_ - start));
    return true;
  }

  bool object(Json& out, int depth) {
    out.kind = Json::Object;
    ++at_;
    if (eat('}')) return true;
    do {
      std::string key;
      space();
      if (!string(key) || !eat(':')) return false;
      Json v;
      if (!value(v, depth + 1)) return false;
      out.keys.push_back(std::move(key));
      out.values.push_back(std::move(v));
    } while (eat(','));
    return eat('}');
  }

  bool array(Json& out, int depth) {
    out.kind = Json::Array;
    ++at_;
    if (eat(']')) return true;
    do {
      Json v;
      if (!value(v, depth + 1)) return false;
      out.items.push_back(std::move(v));
    } while (eat(','));
    return eat(']');
  }

  bool hex4(uint32_t& v) {
    if (at_ + 4 > s_.size()) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = s_[at_++];
      v <<= 4;
      if (c >= '0' && c <= '9')
        v |= static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f')
        v |= static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        v |= static_cast<uint32_t>(c - 'A' + 10);
      else
        return false;
    }
    return true;
  }

  static void utf8(uint32_t cp, std::string& out) { AppendUtf8(out, cp); }

  bool string(std::string& out) {
    if (at_ >= s_.size() || s_[at_] != '"') return false;
    ++at_;
    while (at_ < s_.size()) {
      const char c = s_[at_++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= s_.size()) return false;
      const char e = s_[at_++];
      switch (e) {
        case '"':
        case '\\':
        case '/': out += e; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          uint32_t cp = 0;
          if (!hex4(cp)) return false;
          // A surrogate stands only in a pair: a lone one names no character.
          if (cp >= 0xDC00 && cp < 0xE000) return false;
          if (cp >= 0xD800 && cp < 0xDC00) {
            if (at_ + 1 >= s_.size() || s_[at_] != '\\' || s_[at_ + 1] != 'u') return false;
            at_ += 2;
            uint32_t low = 0;
            if (!hex4(low) || low < 0xDC00 || low >= 0xE000) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          utf8(cp, out);
          break;
        }
        default: return false;
      }
    }
    return false;
  }

  std::string_view s_;
  size_t at_ = 0;
};

// Every file name under the format's own description: VMDK extents, a
// qcow2's data file, and whatever a later QEMU lists the same way.
void CollectFiles(const Json& v, std::vector<std::string>& out) {
  for (size_t i = 0; i < v.keys.size(); ++i) {
    const Json& value = v.values[i];
    if (value.kind == Json::String && (v.keys[i] == "filename" || v.keys[i] == "data-file")) out.push_back(value.text);
    CollectFiles(value, out);
  }
  for (const Json& item : v.items) CollectFiles(item, out);
}

std::string Folder(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Real(const std::string& path) {
  char buf[PATH_MAX];
  return ::realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

bool Inside(const std::string& real, const std::string& folder) {
  const std::string prefix = folder == "/" ? folder : folder + "/";
  return real.size() > prefix.size() && real.compare(0, prefix.size(), prefix) == 0;
}

enum class Use { Written, Read };

// The file at a real path (no links in it) held open as a path only, so
// that what is judged and what the walls grant is this one file, whatever
// the name is made to mean afterwards. ENOENT: not there.
int OpenApproved(const std::string& real, int& err) {
  open_how how{};
  how.flags = O_PATH | O_CLOEXEC;
  how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  const int fd = static_cast<int>(::syscall(SYS_openat2, AT_FDCWD, real.c_str(), &how, sizeof how));
  err = fd < 0 ? errno : 0;
  return fd;
}

// A folder anyone may add files to, or rename others' files in.
bool SharedFolder(const std::string& folder) {
  struct stat st {};
  return ::stat(folder.c_str(), &st) != 0 || (st.st_mode & (S_IWOTH | S_ISVTX)) != 0;
}

// Judges one name the image gives. QEMU reads a relative name against the
// folder of the image that names it (VMDK extents, backing files) or its
// own working folder (a qcow2's data file); both are looked at. Each file
// that is there is added to files (none: QEMU's own open fails); found:
// their real paths.
Result Judge(const std::string& name, const std::string& namedBy, const ServedImage& image, Use use,
             std::vector<std::string>& found, ImageFiles& files) {
  found.clear();
  // "json:{...}", "nbd://..." and the like: QEMU takes what comes before
  // the first ':' (with no '/' before it) as a protocol, not a file.
  const size_t stop = name.find_first_of(":/");
  if (name.empty() || (stop != std::string::npos && name[stop] == ':')) {
    return Failure(kGeneralFailure, ReasonWith(kReasonNotAFile, {name}));
  }
  // QEMU writes a name that is not UTF-8 with U+FFFD in its place: the file
  // it opens cannot be told from what it says.
  if (name.find("\xEF\xBF\xBD") != std::string::npos) {
    return Failure(kGeneralFailure, ReasonWith(kReasonUnreadableName, {name}));
  }
  std::vector<std::string> candidates;
  if (name[0] == '/') {
    candidates.push_back(name);
  } else {
    candidates.push_back(Folder(namedBy) + "/" + name);
    candidates.push_back(image.folder + "/" + name);
  }
  for (const std::string& candidate : candidates) {
    struct stat st {};
    if (::stat(candidate.c_str(), &st) != 0) {
      if (errno == ENOENT || errno == ENOTDIR) continue;
      return Failure(kGeneralFailure, ReasonWith(kReasonCannotLookAt, {name + ": " + std::strerror(errno)}));
    }
    const std::string real = Real(candidate);
    if (real.empty()) {
      return Failure(kGeneralFailure, ReasonWith(kReasonCannotLookAt, {name}));
    }
    if (std::find(found.begin(), found.end(), real) != found.end()) continue;
    int err = 0;
    Fd fd(OpenApproved(real, err));
    // Gone, or a link put in its place, since the look above.
    if (!fd.ok()) return Failure(kGeneralFailure, ReasonWith(kReasonCannotLookAt, {real + ": " + std::strerror(err)}));
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
      return Failure(kGeneralFailure, ReasonWith(kReasonNotRegular, {real}));
    }
    if (use == Use::Written && !Inside(real, image.folder)) {
      return Failure(kGeneralFailure, ReasonWith(kReasonOutside, {real}));
    }
    // A second name may lie anywhere: the file is not only the folder's.
    if (st.st_nlink != 1) return Failure(kGeneralFailure, ReasonWith(kReasonHardLink, {real}));
    // The image's owner's own files; for reading also root's files that
    // only root may change, unless they lie where anyone may put files.
    const bool owners = st.st_uid == image.owner;
    const bool system =
        use == Use::Read && st.st_uid == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 && !SharedFolder(Folder(real));
    if (!owners && !system) return Failure(kGeneralFailure, ReasonWith(kReasonOthersFile, {real}));
    found.push_back(real);
    files.files.push_back({std::move(fd), real, use == Use::Written});
  }
  return {};
}

// A format name as qemu-img takes it after -f, and nothing else.
bool PlainFormat(const std::string& f) {
  if (f.empty() || f.size() > 32) return false;
  for (char c : f) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
  }
  return true;
}

// Deeper than any machine's chain of snapshots; a loop ends here too.
constexpr int kMaxChain = 64;

}  // namespace

ImageNames ParseImageInfo(std::string_view json) {
  ImageNames names;
  Json doc;
  if (!JsonReader(json).document(doc) || doc.kind != Json::Object) return names;
  if (const Json* specific = doc.member("format-specific")) CollectFiles(*specific, names.dataFiles);
  for (const char* key : {"full-backing-filename", "backing-filename"}) {
    const Json* b = doc.member(key);
    if (b && b->kind == Json::String && !b->text.empty()) {
      names.backing = b->text;
      break;
    }
  }
  if (const Json* f = doc.member("backing-filename-format"); f && f->kind == Json::String) {
    names.backingFormat = f->text;
  }
  names.ok = true;
  return names;
}

namespace {

// The walls of one qemu-img info: nothing to write, and what the image's
// owner may read to read, so that it can say which files the image names
// (they are judged after, by what it says).
Result InfoWalls(const ServedImage& image, Confinement& walls) {
  if (Result r = walls.begin(); !r.ok()) return r;
  const Fd root(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!root.ok()) return Failure(kGeneralFailure, ReasonWith(kReasonCannotConfine, {std::strerror(errno)}));
  if (Result r = walls.allowReadBeneath(root.get()); !r.ok()) return r;
  walls.runAs(image.owner, image.group);
  return {};
}

}  // namespace

Result InspectImageFiles(const ServedImage& image, bool lookOnly, ImageFiles& out) {
  out.files.clear();
  const std::string tool = FindProgram("qemu-img");
  if (tool.empty()) return Failure(kGeneralFailure, ReasonWith(kReasonNotInstalled, {"qemu-img", kQemuToolsPackage}));
  // The image itself, as the drive opened it: the same file, and written.
  int err = 0;
  Fd self(OpenApproved(image.path, err));
  struct stat st {};
  if (!self.ok() || ::fstat(self.get(), &st) != 0 || st.st_dev != image.device || st.st_ino != image.inode) {
    return Failure(kGeneralFailure, ReasonWith(kReasonCannotLookAt, {image.path}));
  }
  out.files.push_back({std::move(self), image.path, true});
  // One image at a time, each without its backing file: a backing file is
  // judged before QEMU is let near it (a FIFO would hang it).
  std::string current = image.path;
  std::string format = QemuDriverName(image.format);
  std::set<std::string> seen = {image.path};
  for (int backings = 0;; ++backings) {
    if (backings > kMaxChain)
      return Failure(kGeneralFailure, ReasonWith(kReasonLongChain, {std::to_string(kMaxChain)}));
    std::vector<std::string> args = {tool, "info", "--output=json"};
    if (lookOnly) args.push_back("-U");
    if (!format.empty()) args.insert(args.end(), {"-f", format});
    args.insert(args.end(), {"--", current});
    Confinement walls;
    if (Result r = InfoWalls(image, walls); !r.ok()) return r;
    std::string output;
    const int status = RunQemuProgram(args, image.folder, output, walls);
    if (status == kTooSlow) {
      return Failure(kGeneralFailure, TooSlowReason("qemu-img", QT_TRANSLATE_NOOP("reason", "describe the image")));
    }
    if (status != 0) return QemuFailure(output, QemuProgramReason("qemu-img", status, output));
    const ImageNames names = ParseImageInfo(output);
    if (!names.ok)
      return Failure(kGeneralFailure, QT_TRANSLATE_NOOP("reason", "qemu-img gave no description of the image"));
    std::vector<std::string> found;
    for (const std::string& file : names.dataFiles) {
      if (Result r = Judge(file, current, image, backings == 0 ? Use::Written : Use::Read, found, out); !r.ok())
        return r;
    }
    if (names.backing.empty()) return {};
    if (Result r = Judge(names.backing, current, image, Use::Read, found, out); !r.ok()) return r;
    if (found.empty()) return {};  // not there: QEMU's open says so in its words
    for (const std::string& real : found) {
      if (!seen.insert(real).second) return Failure(kGeneralFailure, ReasonWith(kReasonLoop, {real}));
    }
    // Named as QEMU will open it; its format as the image says, else found
    // by QEMU, as qemu-nbd will.
    current = names.backing[0] == '/' ? names.backing : Folder(current) + "/" + names.backing;
    format = PlainFormat(names.backingFormat) ? names.backingFormat : "";
  }
}

Result WallsFor(const ServedImage& image, const ImageFiles& files, bool writing, Confinement& walls) {
  if (Result r = walls.begin(); !r.ok()) return r;
  for (const ApprovedFile& f : files.files) {
    Result r = writing && f.written ? walls.allowWrite(f.file.get()) : walls.allowRead(f.file.get());
    if (!r.ok()) return r;
  }
  walls.runAs(image.owner, image.group);
  return {};
}

}  // namespace dos::vm
