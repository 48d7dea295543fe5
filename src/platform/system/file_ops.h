// Changes to files and folders named by their game paths (resolved like every file name).
// On failure errno holds the reason, so a caller can build a CFileException from it.
#pragma once

namespace platform {

// Gives the file its new name, replacing a file of that name in one step: a reader sees the
// old file or the new one, never a mixture. Both names should lie in the same folder.
bool RenameFile(const char* fromGamePath, const char* toGamePath);
// Removes a file; true also when there was none.
bool RemoveFile(const char* gamePath);
// Creates a folder (its parent must exist); true also when the folder exists already.
bool CreateFolder(const char* gamePath);

}  // namespace platform
