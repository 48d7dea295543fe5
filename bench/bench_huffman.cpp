// Packing and unpacking of a 2 MB savegame-shaped body with the game's codec (file to file, as
// saving and loading use it), next to zlib's deflate and inflate at level 1 in memory.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "datafiles/huffcomp.h"
#include "platform/system/system_headless.h"

namespace {

constexpr size_t kBodyBytes = 2 * 1024 * 1024;

// Mostly zeros and small integers in 32-bit little-endian fields, a few larger values
// (identifiers, coordinates), like the slot tables of a saved world.
const std::vector<uint8_t>& Body() {
  static const std::vector<uint8_t> body = [] {
    std::vector<uint8_t> b;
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

// A private folder for the files, with the headless system for any error box.
void Setup() {
  static bool done = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "korvanth-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()) || ::chdir(pattern.c_str()) != 0) std::abort();
    static std::string folder = pattern;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    });
    static platform::HeadlessSystem system;
    std::ofstream("body", std::ios::binary)
        .write(reinterpret_cast<const char*>(Body().data()), std::streamsize(Body().size()));
    if (!g_Huffcomp.CompressFile("body", "packed")) std::abort();
    return true;
  }();
  (void)done;
}

void BM_HuffmanCompressFile(benchmark::State& state) {
  Setup();
  for (auto _ : state) benchmark::DoNotOptimize(g_Huffcomp.CompressFile("body", "packed2"));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBodyBytes));
  state.counters["ratio"] = double(std::filesystem::file_size("packed2")) / double(kBodyBytes);
}

void BM_HuffmanExpandFile(benchmark::State& state) {
  Setup();
  for (auto _ : state) benchmark::DoNotOptimize(g_Huffcomp.ExpandFile("packed", "unpacked"));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBodyBytes));
}

void BM_ZlibDeflateLevel1(benchmark::State& state) {
  const auto& body = Body();
  std::vector<uint8_t> out(compressBound(uLong(body.size())));
  uLongf packed = 0;
  for (auto _ : state) {
    packed = uLongf(out.size());
    if (compress2(out.data(), &packed, body.data(), uLong(body.size()), 1) != Z_OK) std::abort();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBodyBytes));
  state.counters["ratio"] = double(packed) / double(kBodyBytes);
}

void BM_ZlibInflate(benchmark::State& state) {
  const auto& body = Body();
  std::vector<uint8_t> packed(compressBound(uLong(body.size())));
  uLongf packedSize = uLongf(packed.size());
  if (compress2(packed.data(), &packedSize, body.data(), uLong(body.size()), 1) != Z_OK)
    std::abort();
  std::vector<uint8_t> out(body.size());
  for (auto _ : state) {
    uLongf size = uLongf(out.size());
    if (uncompress(out.data(), &size, packed.data(), packedSize) != Z_OK) std::abort();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBodyBytes));
}

BENCHMARK(BM_HuffmanCompressFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HuffmanExpandFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibDeflateLevel1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond);

}  // namespace
