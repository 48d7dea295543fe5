// The synthetic data folder: every writer runs as one stage over a DataFolder, then the sprite
// package that the stages filled is written. A new writer is a function of the Stage shape,
// declared in its own header and listed in the stage table of data_folder.cpp.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "mkdata/bytes.h"
#include "mkdata/package_writer.h"

namespace mkdata {

struct DataFolder {
  std::filesystem::path root;  // the folder the game runs in
  PackageWriter sprites;       // "data\sprites.info" and "data\sprites.data"

  // Writes a loose file at a game-style path below the root ("data\generic.file").
  bool WriteFile(std::string_view gamePath, const Bytes& bytes, std::string* error) const;
};

struct Stage {
  const char* name;
  bool (*run)(DataFolder& folder, std::string* error);
};

// The stages in the order WriteAll runs them.
const std::vector<Stage>& Stages();

// Writes "data\generic.file".
bool WriteGenericStage(DataFolder& folder, std::string* error);
// Adds the package's note entry, "korvanth-mkdata.txt".
bool WritePackageNoteStage(DataFolder& folder, std::string* error);

// Creates root/data and root/savegame, runs every stage, then writes the sprite package.
// False with *error (naming the stage) on the first failure.
bool WriteAll(const std::filesystem::path& root, std::string* error);

}  // namespace mkdata
