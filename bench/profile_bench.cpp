// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The INI model alone, without any file: parsing and writing back the stock
// MSDOS.SYS and a 1 MB file, and the fourteen writes of a save.
#include <benchmark/benchmark.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>

#include "option_keys.h"
#include "platform/win/ini/document.h"
#include "platform/win/ini/number.h"

using win::ini::Document;

namespace {

using benchkeys::kReadKeys;
using benchkeys::kWriteKeys;

// What a save of the options as they read from an empty file writes.
const std::array<std::string, kWriteKeys.size()> kWriteValues = [] {
  std::array<std::string, kWriteKeys.size()> values;
  for (size_t i = 0; i < values.size(); ++i) {
    values[i] = std::to_string(bootopts::OptionOf(bootopts::kWriteOrder[i]).missing);
  }
  return values;
}();

std::string Stock() {
  std::ifstream in(TOVAKI_SAMPLE_MSDOS_SYS, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Comment lines first, so that every lookup walks past them.
std::string Large() {
  std::string bytes;
  const std::string line = ";" + std::string(69, 'x') + "\r\n";
  while (bytes.size() < (1u << 20)) bytes += line;
  return bytes + Stock();
}

const std::string& Input(int which) {
  static const std::string stock = Stock();
  static const std::string large = Large();
  return which == 0 ? stock : large;
}

void SetLabel(benchmark::State& state, const std::string& bytes) {
  state.SetLabel(state.range(0) == 0 ? "stock MSDOS.SYS" : "1 MB");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void BM_ParseAndSerialise(benchmark::State& state) {
  const std::string& bytes = Input(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const Document doc = Document::Parse(bytes);
    benchmark::DoNotOptimize(doc.Serialise());
  }
  SetLabel(state, bytes);
}
BENCHMARK(BM_ParseAndSerialise)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One load: parse, fifteen reads as numbers.
void BM_Load(benchmark::State& state) {
  const std::string& bytes = Input(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const Document doc = Document::Parse(bytes);
    unsigned sum = 0;
    for (const char* key : kReadKeys) {
      const auto v = doc.Value(bootopts::kOptionsSection, key);
      sum += v ? win::ini::ReadNumber(*v, 1) : 1;
    }
    benchmark::DoNotOptimize(sum);
  }
  SetLabel(state, bytes);
}
BENCHMARK(BM_Load)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One save: parse, fourteen writes, serialise.
void BM_Save(benchmark::State& state) {
  const std::string& bytes = Input(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Document doc = Document::Parse(bytes);
    for (size_t i = 0; i < kWriteKeys.size(); ++i) doc.Set(bootopts::kOptionsSection, kWriteKeys[i], kWriteValues[i]);
    benchmark::DoNotOptimize(doc.Serialise());
  }
  SetLabel(state, bytes);
}
BENCHMARK(BM_Save)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
