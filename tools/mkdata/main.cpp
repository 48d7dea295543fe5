// korvanth-mkdata DIR: writes a complete synthetic data folder into DIR.
#include <cstdio>
#include <exception>
#include <string>

#include "mkdata/data_folder.h"

namespace {

constexpr char kUsage[] =
    "usage: korvanth-mkdata DIR\n"
    "Writes a complete synthetic data folder for the game into DIR (created when missing).\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // An option is never taken for the folder; "./-x" names a folder of that name.
  if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0') {
    if (argc == 2 && argv[1][0] == '-')
      std::fprintf(stderr, "korvanth-mkdata: unknown option '%s'\n", argv[1]);
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    std::string error;
    if (!mkdata::WriteAll(argv[1], &error)) {
      std::fprintf(stderr, "korvanth-mkdata: %s\n", error.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvanth-mkdata: %s\n", e.what());
    return 1;
  }
  return 0;
}
