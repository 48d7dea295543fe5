// What the options file and the progress file share: the text of a failure's cause, and
// writing a file through a temporary one so that a failed save leaves the old file as it was.
#pragma once

#include <functional>

#include "platform/classlib/archive.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/exceptions.h"

// "\nCause: " and the exception's text (at most 255 characters), for the end of a box.
CString CauseText(const CException& e);

// Writes the file through an archive (buffer 4096) over a temporary file in the same folder
// and then renames it over the old one. When the temporary file cannot be created, shows
// "UnableToOpenFile '<path>'"; when writing, closing or renaming fails, shows failText with
// the cause and removes the temporary file. True when the new file is in place.
bool WriteThroughTemporary(const char* gamePath, const char* failText,
                           const std::function<void(CArchive&)>& write);
