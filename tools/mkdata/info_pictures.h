// Writer of the info box's pictures: one loose sprite file below "data\sprites2\infobox\" for
// every object kind that has a picture, each with 32 frames of a small animated plate.
#pragma once

#include <string>

namespace mkdata {

struct DataFolder;

constexpr int kInfoPictureFrameCount = 32;

bool WriteInfoPicturesStage(DataFolder& folder, std::string* error);

}  // namespace mkdata
