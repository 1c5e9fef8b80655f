// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// A small XML reader for the machine descriptions Tovaki reads (a libvirt
// domain, a VirtualBox machine). Such a file may be hostile, so the reader
// is bounded: a size, depth and element cap, and no document type at all,
// so no entity is ever declared or expanded (only the five predefined ones
// and character references are known). Text between elements is dropped:
// these formats keep what we read in attributes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dos::machine {

inline constexpr size_t kMaxXmlBytes = 4 * 1024 * 1024;
inline constexpr int kMaxXmlDepth = 64;
inline constexpr size_t kMaxXmlElements = 100000;

struct XmlElement {
  std::string name;  // as written, a prefix kept ("test:runstate")
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<std::unique_ptr<XmlElement>> children;

  // The attribute's value; "" when it is not there.
  std::string attribute(std::string_view key) const;
  bool has(std::string_view key) const;
  // The first child of that name, or nullptr.
  const XmlElement* child(std::string_view childName) const;
  // Every child of that name, in document order.
  std::vector<const XmlElement*> all(std::string_view childName) const;
};

struct XmlDocument {
  std::unique_ptr<XmlElement> root;  // nullptr when the text could not be read
  std::string error;                 // then one line saying why, English
};

XmlDocument ParseXml(std::string_view text);

}  // namespace dos::machine
