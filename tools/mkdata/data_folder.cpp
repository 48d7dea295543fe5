/*
 * Runs the table of stages that fill a data folder. A stage either writes loose files through the
 * folder or adds entries to the sprite package, which stays in memory until the end. The first
 * failure stops the run, and its message gets the stage's name in front.
 */
#include "mkdata/data_folder.h"

#include <system_error>

#include "mkdata/font_sprites.h"
#include "mkdata/frontend_data.h"
#include "mkdata/generic_file.h"
#include "mkdata/info_pictures.h"
#include "mkdata/picture_writer.h"
#include "mkdata/sprite_sets_writer.h"
#include "mkdata/synthetic_levels.h"
#include "mkdata/video_writer.h"
#include "mkdata/wav_file.h"

namespace mkdata {

bool DataFolder::WriteFile(std::string_view gamePath, const Bytes& bytes,
                           std::string* error) const {
  return WriteBinaryFile(HostPath(root, gamePath), bytes, error);
}

bool WriteGenericStage(DataFolder& folder, std::string* error) {
  return folder.WriteFile("data\\generic.file", GenericFileBytes(), error);
}

// Nothing can fail here: the note only goes into the package in memory, so the error argument
// stays unused.
bool WritePackageNoteStage(DataFolder& folder, std::string*) {
  ByteWriter note;
  note.Text("Synthetic data written by korvanth-mkdata.\n");
  folder.sprites.Add("korvanth-mkdata.txt", note.Take());
  return true;
}

const std::vector<Stage>& Stages() {
  static const std::vector<Stage> stages = {
      {"generic", WriteGenericStage},        {"package note", WritePackageNoteStage},
      {"levels", WriteLevelsStage},          {"cursor and fonts", WriteFontSpritesStage},
      {"sounds", WriteSoundsStage},          {"pictures", WritePicturesStage},
      {"sprite sets", WriteSpriteSetsStage}, {"videos", WriteVideosStage},
      {"front end", WriteFrontendStage},     {"info box pictures", WriteInfoPicturesStage},
  };
  return stages;
}

bool WriteAll(const std::filesystem::path& root, std::string* error) {
  DataFolder folder{root, {}};
  for (const char* sub : {"data", "savegame"}) {
    // An existing folder is no error, so a run over the same root is possible.
    std::error_code ec;
    std::filesystem::create_directories(root / sub, ec);
    if (ec) {
      if (error) *error = "cannot create " + (root / sub).string() + ": " + ec.message();
      return false;
    }
  }
  for (const Stage& stage : Stages()) {
    // Each stage gets its own string, so the caller's error is touched only on failure and may be
    // null.
    std::string why;
    if (!stage.run(folder, &why)) {
      if (error) *error = std::string(stage.name) + ": " + why;
      return false;
    }
  }
  // The package is written last because entries added after this point would be lost.
  std::string why;
  if (!folder.sprites.Write(HostPath(root, "data\\sprites"), &why)) {
    if (error) *error = "package: " + why;
    return false;
  }
  return true;
}

}  // namespace mkdata
