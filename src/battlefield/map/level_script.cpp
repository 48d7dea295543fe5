#include "battlefield/map/level_script.h"

KORVANTH_IMPLEMENT_SERIAL(CEditorScript, 1)

void CEditorScript::Load(const CString&, bool) {
  // Not built yet.
}

void CEditorScript::LoadFile(const CString&, bool, bool) {
  // Not built yet.
}

void CEditorScript::Serialize(CArchive&, bool, bool) {
  // Not built yet.
}

bool CEditorScript::LoadHeaderFile(const CString&, LevelHeader*, int*) {
  // Not built yet.
  return false;
}

void CEditorScript::ReadHeader(CArchive&, LevelHeader*, int*) {
  // Not built yet.
}

void CEditorScript::ResetHeader() {
  // Not built yet.
}
