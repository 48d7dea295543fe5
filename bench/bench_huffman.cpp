// The game's Huffman codec on a 4 MB savegame-shaped body next to zlib on the same body, each
// pair timed in the same iterations:
// - in memory: the table-driven decode loop against inflate (uncompress);
// - file to file, both in one private folder: ExpandFile against reading the zlib file,
//   inflating and writing the body, and CompressFile against reading the body, deflating at
//   level 1 and writing the result.
// The counter speed_vs_zlib is zlib's time over the codec's (above 1: the codec is faster);
// size_ratio is the packed size over the body's.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "datafiles/huffcomp.h"
#include "datafiles/huffman_decoder.h"
#include "platform/system/system_headless.h"

namespace {

constexpr size_t kBodyBytes = 4 * 1024 * 1024;

using Bytes = std::vector<uint8_t>;

// Mostly zeros and small integers in 32-bit little-endian fields, a few larger values
// (identifiers, coordinates), like the slot tables of a saved world.
const Bytes& Body() {
  static const Bytes body = [] {
    Bytes b;
    b.reserve(kBodyBytes);
    uint32_t state = 12345;
    while (b.size() < kBodyBytes) {
      state = state * 1103515245u + 12345u;
      const uint32_t r = state >> 8;
      uint32_t v = 0;
      if (r % 100 < 55)
        v = 0;
      else if (r % 100 < 90)
        v = r % 16;
      else if (r % 100 < 97)
        v = r % 4096;
      else
        v = 0x400000 + r % 0x100000;
      for (int i = 0; i < 4 && b.size() < kBodyBytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
    }
    return b;
  }();
  return body;
}

Bytes ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct Packed {
  Bytes huffman;  // the packed file
  int root = 0;
  std::vector<HuffNode> nodes;
  Bytes zlib;  // the body deflated at level 1
};

// A private folder with the body, its packed file and its zlib file; the headless system for
// any error box.
const Packed& Setup() {
  static const Packed packed = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "korvanth-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()) || ::chdir(pattern.c_str()) != 0) std::abort();
    static std::string folder = pattern;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    });
    static platform::HeadlessSystem system;
    const Bytes& body = Body();
    std::ofstream("body", std::ios::binary)
        .write(reinterpret_cast<const char*>(body.data()), std::streamsize(body.size()));
    if (!g_Huffcomp.CompressFile("body", "packed")) std::abort();
    Packed p;
    p.huffman = ReadAll("packed");
    p.root = g_Huffcomp.GetRoot();
    for (int i = 0; i <= p.root; ++i) p.nodes.push_back(g_Huffcomp.GetNode(i));
    p.zlib.resize(compressBound(uLong(body.size())));
    uLongf size = uLongf(p.zlib.size());
    if (compress2(p.zlib.data(), &size, body.data(), uLong(body.size()), 1) != Z_OK) std::abort();
    p.zlib.resize(size);
    std::ofstream("body.z", std::ios::binary)
        .write(reinterpret_cast<const char*>(p.zlib.data()), std::streamsize(p.zlib.size()));
    return p;
  }();
  return packed;
}

using Clock = std::chrono::steady_clock;

// Runs own and then zlib in every iteration; the benchmark's time is own's alone.
template <class Own, class Zlib>
void Compare(benchmark::State& state, Own own, Zlib zlib) {
  double ownTime = 0, zlibTime = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    own();
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    zlib();
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    const double spent = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(spent);
    ownTime += spent;
    zlibTime += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["speed_vs_zlib"] = zlibTime / ownTime;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBodyBytes));
}

void Write(const char* path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) std::abort();
}

Bytes Read(const char* path) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) std::abort();
  Bytes data;
  uint8_t piece[65536];
  size_t got = 0;
  while ((got = std::fread(piece, 1, sizeof piece, f)) > 0)
    data.insert(data.end(), piece, piece + got);
  std::fclose(f);
  return data;
}

void BM_HuffmanDecodeInMemory(benchmark::State& state) {
  const Packed& p = Setup();
  static HuffmanDecoder decoder;
  Bytes out(kBodyBytes), inflated(kBodyBytes);
  const size_t header = 6 + 5 * (size_t(p.root) + 1);
  Compare(
      state,
      [&] {
        decoder.Build(p.nodes.data(), p.root);
        HuffmanMemoryWords words(p.huffman.data() + header, (p.huffman.size() - header) / 4);
        if (!decoder.Decode(words, out.data(), uint32_t(kBodyBytes))) std::abort();
      },
      [&] {
        uLongf size = uLongf(inflated.size());
        if (uncompress(inflated.data(), &size, p.zlib.data(), uLong(p.zlib.size())) != Z_OK)
          std::abort();
      });
  if (out != Body() || inflated != Body()) std::abort();
}

void BM_HuffmanExpandFile(benchmark::State& state) {
  Setup();
  Compare(
      state, [&] { benchmark::DoNotOptimize(g_Huffcomp.ExpandFile("packed", "unpacked")); },
      [&] {
        const Bytes packed = Read("body.z");
        Bytes body(kBodyBytes);
        uLongf size = uLongf(body.size());
        if (uncompress(body.data(), &size, packed.data(), uLong(packed.size())) != Z_OK)
          std::abort();
        Write("unzipped", body.data(), size);
      });
}

void BM_HuffmanCompressFile(benchmark::State& state) {
  const Packed& p = Setup();
  Compare(
      state, [&] { benchmark::DoNotOptimize(g_Huffcomp.CompressFile("body", "packed2")); },
      [&] {
        const Bytes body = Read("body");
        Bytes packed(compressBound(uLong(body.size())));
        uLongf size = uLongf(packed.size());
        if (compress2(packed.data(), &size, body.data(), uLong(body.size()), 1) != Z_OK)
          std::abort();
        Write("zipped", packed.data(), size);
      });
  state.counters["size_ratio"] = double(p.huffman.size()) / double(kBodyBytes);
  state.counters["zlib_size_ratio"] = double(p.zlib.size()) / double(kBodyBytes);
}

BENCHMARK(BM_HuffmanDecodeInMemory)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HuffmanExpandFile)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HuffmanCompressFile)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
