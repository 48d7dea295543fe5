// korvanth-mkdata DIR: writes a complete synthetic data folder into DIR.
#include <cstdio>
#include <exception>
#include <string>

#include "mkdata/data_folder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: korvanth-mkdata DIR\n");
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
