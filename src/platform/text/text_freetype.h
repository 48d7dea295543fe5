// The text service over FreeType and fontconfig: the game's face names are mapped to installed
// faces ("SimFang" to a CJK face; the Latin faces to Liberation or DejaVu, with the CJK face as
// the fallback for characters they lack). Glyphs are rendered without antialiasing; weight 700
// is emboldened and italic slanted when the matched face is not already so.
#pragma once

#include <memory>
#include <string>

#include "platform/text/text.h"

namespace platform {

class FreeTypeText : public IText {
 public:
  // Installs this object as the text service; uninstalls in the destructor.
  FreeTypeText();
  ~FreeTypeText() override;

  std::unique_ptr<Font> CreateFont(const FontDesc& desc) override;

  // The face file fontconfig chose for the family, weight and slant ("" when none).
  static std::string MatchFile(const std::string& family, int weight, bool italic, int* index);

  struct Library;

 private:
  std::shared_ptr<Library> library_;
};

}  // namespace platform
