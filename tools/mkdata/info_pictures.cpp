#include "mkdata/info_pictures.h"

#include <vector>

#include "mkdata/data_folder.h"
#include "mkdata/sprite_writer.h"

namespace mkdata {
namespace {

// The picture paths of the kinds, below "sprites2\infobox\".
const char* const kPicturePaths[] = {
    "3\\aa",        "4\\aa",        "5\\aa",        "3\\ar",      "4\\ar",      "5\\ar",
    "3\\ca",        "4\\ca",        "5\\ca",        "3\\fl",      "4\\fl",      "5\\fl",
    "3\\sp",        "4\\sp",        "5\\sp",        "6\\gold1",   "6\\gold2",   "6\\gold3",
    "6\\research1", "6\\research2", "6\\research3", "6\\energy1", "6\\energy2", "6\\energy3",
    "2\\tur1",      "2\\tur2",      "2\\tur3",      "2\\tur4",    "2\\tur5",    "1\\bmbf",
    "1\\caryf",     "1\\stif",      "1\\trif",      "1\\metf",    "7\\1",       "7\\2",
    "7\\3",         "7\\4",         "7\\5",         "7\\N",       "2\\base",    "2\\light",
    "2\\med",       "2\\heavy",     "2\\air",       "2\\mine",    "2\\rlab",    "2\\Wind",
    "2\\walk",
};

// A 40 x 30 plate with its hot spot at the top centre and a bright band that moves down
// with the frame, so the animation can be seen.
SpriteFrameDesc PlateFrame(int frame, uint16_t colour) {
  const int band = frame * 30 / kInfoPictureFrameCount;
  return FrameFromPicture(40, 30, 20, 0, true, [&](int, int y) {
    return static_cast<int>(y == band ? 0xFFFF : colour);
  });
}

}  // namespace

bool WriteInfoPicturesStage(DataFolder& folder, std::string* error) {
  std::vector<SpriteFrameDesc> frames;
  for (int i = 0; i < kInfoPictureFrameCount; ++i) frames.push_back(PlateFrame(i, 0x4208));
  const Bytes file = SpriteFileBytes(frames);
  for (const char* path : kPicturePaths)
    if (!folder.WriteFile(std::string("data\\sprites2\\infobox\\") + path + ".tsp", file, error))
      return false;
  return true;
}

}  // namespace mkdata
