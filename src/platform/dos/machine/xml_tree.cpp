// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "xml_tree.h"

#include <cstdint>

#include "platform/dos/ascii.h"
#include "platform/dos/reason.h"

namespace dos::machine {

// Reads bounded XML into a tree of elements and looks things up in it by exact name. ParseXml runs
// a Reader once over the text; it moves a single position forward, keeps the chain of open
// elements on a stack, and hangs each new element under the innermost one. The tree owns its
// strings and children, while the pointers the lookups give out are borrowed and last only as long
// as the document. Any error discards the partial tree, so a caller gets either a complete root or
// a reason.
std::string XmlElement::attribute(std::string_view key) const {
  for (const auto& [k, v] : attributes) {
    if (k == key) return v;
  }
  return {};
}

bool XmlElement::has(std::string_view key) const {
  for (const auto& a : attributes) {
    if (a.first == key) return true;
  }
  return false;
}

const XmlElement* XmlElement::child(std::string_view childName) const {
  for (const auto& c : children) {
    if (c->name == childName) return c.get();
  }
  return nullptr;
}

std::vector<const XmlElement*> XmlElement::all(std::string_view childName) const {
  std::vector<const XmlElement*> out;
  for (const auto& c : children) {
    if (c->name == childName) out.push_back(c.get());
  }
  return out;
}

namespace {

// i_ is the position of the next unread character and never passes the end of s_, which starts()
// needs because substr throws beyond it.
class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  XmlDocument read() {
    XmlDocument doc;
    if (s_.size() > kMaxXmlBytes) return fail(QT_TRANSLATE_NOOP("reason", "the file is larger than Tovaki reads"));
    // A byte order mark before the declaration.
    if (s_.substr(0, 3) == "\xEF\xBB\xBF") i_ = 3;
    // These pointers are borrowed; the elements belong to doc.root and its descendants. They stay
    // valid as the children vectors grow, since each element has its own allocation.
    std::vector<XmlElement*> open;
    while (true) {
      // Jumping to the next '<' is what drops the text between elements.
      const size_t lt = s_.find('<', i_);
      if (lt == std::string_view::npos) break;
      i_ = lt;
      if (starts("<?")) {
        if (!skipPast("?>")) return fail(QT_TRANSLATE_NOOP("reason", "an unterminated processing instruction"));
        continue;
      }
      if (starts("<!--")) {
        if (!skipPast("-->")) return fail(QT_TRANSLATE_NOOP("reason", "an unterminated comment"));
        continue;
      }
      // Skipped as a block so that a '<' inside it is not taken for a tag. This and the comment
      // test must stay ahead of the "<!" test, which would match them both and refuse the file.
      if (starts("<![CDATA[")) {
        if (!skipPast("]]>")) return fail(QT_TRANSLATE_NOOP("reason", "an unterminated CDATA section"));
        continue;
      }
      // A document type may declare entities: none is read, so none expands.
      if (starts("<!"))
        return fail(QT_TRANSLATE_NOOP("reason", "a document type declaration, which Tovaki does not read"));
      if (starts("</")) {
        i_ += 2;
        const std::string name = readName();
        skipBlanks();
        if (name.empty() || i_ >= s_.size() || s_[i_] != '>') return fail(QT_TRANSLATE_NOOP("reason", "a bad end tag"));
        ++i_;
        if (open.empty() || open.back()->name != name)
          return fail(QT_TRANSLATE_NOOP("reason", "an end tag that does not match"));
        open.pop_back();
        if (open.empty()) return finish(std::move(doc));
        continue;
      }
      ++i_;
      auto element = std::make_unique<XmlElement>();
      element->name = readName();
      if (element->name.empty()) return fail(QT_TRANSLATE_NOOP("reason", "a bad start tag"));
      // Counted before the element joins the tree, so exactly kMaxXmlElements pass and the next
      // one fails.
      if (++elements_ > kMaxXmlElements) return fail(QT_TRANSLATE_NOOP("reason", "too many elements"));
      bool empty = false;
      // The tag is read piece by piece and not searched for its '>', so a '>' inside a quoted
      // value does not end it.
      while (true) {
        skipBlanks();
        if (i_ >= s_.size()) return fail(QT_TRANSLATE_NOOP("reason", "an unterminated start tag"));
        if (s_[i_] == '>') {
          ++i_;
          break;
        }
        if (starts("/>")) {
          i_ += 2;
          empty = true;
          break;
        }
        std::string key = readName();
        skipBlanks();
        if (key.empty() || i_ >= s_.size() || s_[i_] != '=')
          return fail(QT_TRANSLATE_NOOP("reason", "a bad attribute"));
        ++i_;
        skipBlanks();
        std::string value;
        if (!readValue(value)) return fail(QT_TRANSLATE_NOOP("reason", "a bad attribute value"));
        // An attribute written twice is kept twice; attribute() then gives the first.
        element->attributes.emplace_back(std::move(key), std::move(value));
      }
      // Taken before the move below empties element; it still points to the same object
      // afterwards.
      XmlElement* raw = element.get();
      if (open.empty()) {
        if (doc.root) return fail(QT_TRANSLATE_NOOP("reason", "more than one root element"));
        doc.root = std::move(element);
      } else {
        open.back()->children.push_back(std::move(element));
      }
      if (!empty) {
        // The cap bounds the open elements, and with them the recursion in code that walks or
        // destroys the tree. An element closed by "/>" is never pushed and so is not counted.
        if (static_cast<int>(open.size()) >= kMaxXmlDepth)
          return fail(QT_TRANSLATE_NOOP("reason", "elements nested too deeply"));
        open.push_back(raw);
      } else if (open.empty()) {
        return finish(std::move(doc));
      }
    }
    // The text ran out before the root was closed, since closing it returns through finish.
    return fail(doc.root ? QT_TRANSLATE_NOOP("reason", "the file ends inside an element")
                         : QT_TRANSLATE_NOOP("reason", "no element"));
  }

 private:
  XmlDocument fail(std::string why) {
    XmlDocument doc;
    doc.error = std::move(why);
    return doc;
  }

  XmlDocument finish(XmlDocument doc) {
    // Only comments, instructions and blanks may follow the root.
    while (i_ < s_.size()) {
      skipBlanks();
      if (i_ >= s_.size()) break;
      if (starts("<!--")) {
        if (!skipPast("-->")) return fail(QT_TRANSLATE_NOOP("reason", "an unterminated comment"));
      } else if (starts("<?")) {
        if (!skipPast("?>")) return fail(QT_TRANSLATE_NOOP("reason", "an unterminated processing instruction"));
      } else {
        return fail(QT_TRANSLATE_NOOP("reason", "text after the root element"));
      }
    }
    return doc;
  }

  bool starts(std::string_view what) const { return s_.substr(i_, what.size()) == what; }

  // The position moves only when the end is found, to just behind it.
  bool skipPast(std::string_view end) {
    const size_t at = s_.find(end, i_);
    if (at == std::string_view::npos) return false;
    i_ = at + end.size();
    return true;
  }

  void skipBlanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n')) ++i_;
  }

  // The parameter is unsigned because a plain char may be signed, and the test for bytes from 0x80
  // would then fail. Those bytes pass unchecked, which lets UTF-8 names through.
  static bool NameChar(unsigned char c) {
    return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ':' || c == '-' || c == '.';
  }

  // May give an empty name without moving; each caller treats that as an error.
  std::string readName() {
    const size_t start = i_;
    while (i_ < s_.size() && NameChar(static_cast<unsigned char>(s_[i_]))) ++i_;
    return std::string(s_.substr(start, i_ - start));
  }

  // A quoted value, its references decoded.
  bool readValue(std::string& out) {
    if (i_ >= s_.size() || (s_[i_] != '"' && s_[i_] != '\'')) return false;
    const char quote = s_[i_++];
    // Only the same kind of quote closes the value, so the other kind may stand inside it.
    const size_t close = s_.find(quote, i_);
    if (close == std::string_view::npos) return false;
    const std::string_view raw = s_.substr(i_, close - i_);
    i_ = close + 1;
    for (size_t k = 0; k < raw.size(); ++k) {
      const char c = raw[k];
      if (c == '<') return false;
      if (c != '&') {
        out += c;
        continue;
      }
      const size_t semi = raw.find(';', k);
      // The longest code points fit: in both &#x10FFFF; and &#1114111; the semicolon is 9 behind
      // the ampersand. The limit also refuses a stray '&' whose next semicolon is far off.
      if (semi == std::string_view::npos || semi - k > 10) return false;
      const std::string_view ref = raw.substr(k + 1, semi - k - 1);
      // Moves to the semicolon, so the loop goes on with the character after the reference.
      k = semi;
      if (ref == "lt") {
        out += '<';
      } else if (ref == "gt") {
        out += '>';
      } else if (ref == "amp") {
        out += '&';
      } else if (ref == "quot") {
        out += '"';
      } else if (ref == "apos") {
        out += '\'';
      } else if (ref.size() > 1 && ref[0] == '#') {
        const bool hex = ref[1] == 'x';
        uint32_t code = 0;
        const std::string_view digits = ref.substr(hex ? 2 : 1);
        if (digits.empty()) return false;
        for (char d : digits) {
          const int v = hex ? HexDigitValue(d) : (d >= '0' && d <= '9' ? d - '0' : -1);
          if (v < 0) return false;
          code = code * (hex ? 16 : 10) + static_cast<uint32_t>(v);
          // Tested at each digit, so code never exceeds 0x10FFFF before the next multiplication
          // and cannot overflow 32 bits. For example &#x41; gives 4, then 4 * 16 + 1 = 65, the
          // letter A.
          if (code > 0x10FFFF) return false;
        }
        // Zero would put a NUL into the value, and the surrogates are not characters that UTF-8
        // may encode.
        if (code == 0 || (code >= 0xD800 && code <= 0xDFFF)) return false;
        AppendUtf8(out, code);
      } else {
        return false;  // an entity nobody declared here
      }
    }
    return true;
  }

  // A view, so the caller's text must outlive the Reader.
  std::string_view s_;
  size_t i_ = 0;
  size_t elements_ = 0;
};

}  // namespace

// A new Reader for each call, because read() leaves its position and element count where it
// stopped. The document holds copies, so text may go away afterwards.
XmlDocument ParseXml(std::string_view text) { return Reader(text).read(); }

}  // namespace dos::machine
