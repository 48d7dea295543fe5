// The texts of every object kind: the English name and the weapon text of the info box's
// statistics page, the Chinese name of the panel tooltip (GB2312), the info box's picture and
// the Chinese description.
#pragma once

// English name; "increase tech-level for 500   " for a kind of 1000 or more (an upgrade
// icon), "" for a kind not in the table.
const char* GetTypeNameEnglish(int kind);
// Chinese name (GB2312; a few are ASCII); "" for a kind not in the table.
const char* GetTypeNameChinese(int kind);
// Weapon text; "n/a" for a kind not in the table.
const char* GetWeaponText(int kind);
// Description (GB2312); "" for a kind without one.
const char* GetInfoBoxDescription(int kind);
// The picture's path below "sprites2\infobox\" ("" for none). For a kind with a picture it
// also sets g_InfoPictureOffset, the picture's vertical offset; otherwise the offset stays.
const char* GetInfoBoxPicture(int kind);
