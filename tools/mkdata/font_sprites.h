// The cursor and font sprites of the data package: "cursor.ps6" and the thirteen fonts under
// "extras\fonts\" with 100 glyphs each (character codes 32 to 131), drawn from a 3 x 5 pixel
// alphabet of digits and capital letters; other codes get a small box.
#pragma once

#include <string>

#include "mkdata/data_folder.h"
#include "mkdata/sprite_writer.h"

namespace mkdata {

// The glyph of a character in a font (0-7 shape fonts, odd ones the outlines; 8-12 colour).
SpriteFrameDesc FontGlyph(int font, int code);
// True where a short label (letters, digits, spaces) written at `scale` times the 3 x 5
// alphabet, one scaled pixel between characters, centred in a width x height frame, has ink.
bool LabelInk(const char* text, int scale, int width, int height, int x, int y);
bool WriteFontSpritesStage(DataFolder& folder, std::string* error);

}  // namespace mkdata
