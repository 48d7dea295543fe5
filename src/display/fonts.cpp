/*
 * Creates and deletes the interface's five fonts, which live in global raw pointers that own them:
 * CreateGameFonts fills the set and DeleteGameFonts empties it to null.
 */
#include "display/fonts.h"

#include "app/game_frame.h"

platform::Font* g_FontSimFang18 = nullptr;
platform::Font* g_FontSimFang14 = nullptr;
platform::Font* g_FontCourier12 = nullptr;
platform::Font* g_FontSans15 = nullptr;
platform::Font* g_FontSans15Bold = nullptr;

platform::Font* CreateFont(int height, int weight, bool italic, const char* face) {
  // release() takes the font out of its smart pointer, so the caller owns it and must hand it to
  // DeleteFont.
  return platform::Text().CreateFont(platform::FontDesc{face, height, weight, italic}).release();
}

void DeleteFont(platform::Font* font) {
  delete font;
}

void DeleteGameFonts() {
  for (platform::Font** font :
       {&g_FontSimFang18, &g_FontSimFang14, &g_FontCourier12, &g_FontSans15, &g_FontSans15Bold}) {
    DeleteFont(*font);
    *font = nullptr;
  }
}

// Font creation does not fail start-up: a missing face leaves its font null and the texts
// drawn with it empty.
bool CGameFrame::CreateGameFonts() {
  // An earlier set goes first, so a repeated call does not leak it.
  DeleteGameFonts();
  g_FontSimFang18 = CreateFont(18, 400, false, "SimFang");
  g_FontSimFang14 = CreateFont(14, 400, false, "SimFang");
  g_FontCourier12 = CreateFont(12, 400, false, "Courier");
  g_FontSans15 = CreateFont(15, 400, false, "MS Sans Serif");
  g_FontSans15Bold = CreateFont(15, 700, false, "MS Sans Serif");
  return true;
}
