// Small operations on loose files shared by the loaders. Paths are game paths relative to the
// current directory; every failure text goes through ErrorBox.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/classlib/cstring.h"
#include "platform/classlib/file.h"

// True when the file can be opened for binary reading. Shows no box.
bool FileExists(const CString& path);

// Reads the file into the caller's buffer of the given capacity: the file's size, but never
// more than the capacity. Fails with a box when the file cannot be opened or gives fewer bytes
// than that.
bool ReadWholeFile(const CString& path, void* buffer, size_t capacity);

// Opens the file with an fopen-style mode text ("rb", "wb", "r+b", "ab"); shows
// "Cannot open file '<path>'" and returns null on failure.
std::unique_ptr<CFile> OpenFileOrBox(const CString& path, const char* mode);

// A new buffer (malloc; the caller frees it) of the file's size, with its size in *size when
// given; null after a box when the file has no status, is empty or the memory is short.
void* AllocFileBuffer(const CString& path, uint32_t* size = nullptr);

// The file's size in bytes; 0 when its status cannot be read.
int FileSizeByName(const CString& path);

// Replaces everything from the path's last dot (a folder's dot too) by the extension, which
// starts with its dot; a path without a dot gets the extension appended.
void ChangeExtension(CString& path, const CString& extension);

// The sum of the file's bytes modulo 2^32; 0 when it cannot be opened. Shows no box.
uint32_t FileByteSum(const CString& path);
