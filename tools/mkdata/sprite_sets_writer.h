// Writer of the sprite sets the loading screen reads: the unit families with their side
// variants, muzzle-offset tables, every single set and the building graphics, each filled to
// exactly its capacity with small drawn frames (a disc in the side colour with a pointer that
// turns with the frame index, hot spot in the centre).
#pragma once

#include <string>

namespace mkdata {

struct DataFolder;

bool WriteSpriteSetsStage(DataFolder& folder, std::string* error);

}  // namespace mkdata
