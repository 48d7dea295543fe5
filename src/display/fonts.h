// The five fonts the interface writes its texts with, created at start-up and deleted at exit.
#pragma once

#include "platform/text/text.h"

extern platform::Font* g_FontSimFang18;
extern platform::Font* g_FontSimFang14;
extern platform::Font* g_FontCourier12;
extern platform::Font* g_FontSans15;
extern platform::Font* g_FontSans15Bold;

// A font by face, height, weight and italic flag; null when the text service has no face.
platform::Font* CreateFont(int height, int weight, bool italic, const char* face);
void DeleteFont(platform::Font* font);
// Deletes the five fonts (at shutdown); safe to call more than once.
void DeleteGameFonts();
