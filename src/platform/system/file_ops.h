// Changes to files and folders named by their game paths (resolved like every file name).
// On failure errno holds the reason, so a caller can build a CFileException from it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// Gives the file its new name, replacing a file of that name in one step: a reader sees the
// old file or the new one, never a mixture. Both names should lie in the same folder.
bool RenameFile(const char* fromGamePath, const char* toGamePath);
// Removes a file; true also when there was none.
bool RemoveFile(const char* gamePath);
// Creates a folder (its parent must exist); true also when the folder exists already.
bool CreateFolder(const char* gamePath);
// Creates a file that must not exist yet (not even as a link) and writes the bytes into it;
// false when it exists or cannot be written (what was written is removed again).
bool WriteNewFile(const char* gamePath, const void* data, size_t size);
// Gives the file its new name only when no file has that name; false (both left as they are)
// otherwise. Both names should lie in the same folder.
bool RenameFileNoReplace(const char* fromGamePath, const char* toGamePath);
// The names of the regular files of the folder whose names end with the suffix (in any case),
// in no particular order; none when the folder cannot be read.
std::vector<std::string> ListFiles(const char* gameFolder, const char* suffix);

}  // namespace platform
