// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// Byte access to a disk image, behind a narrow interface so the FAT code
// runs the same over a file, a served image and memory (the tests' and
// the fuzzers' image, tests/support/memory_image_io.h).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace dos::fat {

class ImageIo {
 public:
  virtual ~ImageIo() = default;
  // Each returns 0 or an errno value. A read past the end fails (EIO).
  virtual int read(uint64_t offset, std::span<uint8_t> out) = 0;
  virtual int write(uint64_t offset, std::span<const uint8_t> in) = 0;
  // Makes sure that a later write of the range cannot fail for want of host
  // space (sparse images); 0 also where the host cannot tell.
  virtual int reserve(uint64_t offset, uint64_t length) = 0;
  virtual int sync() = 0;
  virtual uint64_t size() const = 0;
  virtual bool writable() const = 0;
};

// An open file descriptor, not owned.
class FileImageIo final : public ImageIo {
 public:
  FileImageIo(int fd, bool writable);
  int read(uint64_t offset, std::span<uint8_t> out) override;
  int write(uint64_t offset, std::span<const uint8_t> in) override;
  int reserve(uint64_t offset, uint64_t length) override;
  int sync() override;
  uint64_t size() const override;
  bool writable() const override { return writable_; }

 private:
  int fd_;
  bool writable_;
};

// The bytes of another image from base on, length of them: the sectors of
// a disk behind a header of its own, which is never read or written
// through this. A read or write past length fails (EIO).
class WindowImageIo final : public ImageIo {
 public:
  WindowImageIo(ImageIo& inner, uint64_t base, uint64_t length) : inner_(inner), base_(base), length_(length) {}
  int read(uint64_t offset, std::span<uint8_t> out) override;
  int write(uint64_t offset, std::span<const uint8_t> in) override;
  int reserve(uint64_t offset, uint64_t length) override;
  int sync() override { return inner_.sync(); }
  uint64_t size() const override { return length_; }
  bool writable() const override { return inner_.writable(); }

 private:
  bool inside(uint64_t offset, uint64_t length) const { return offset <= length_ && length <= length_ - offset; }

  ImageIo& inner_;
  uint64_t base_;
  uint64_t length_;
};

}  // namespace dos::fat
