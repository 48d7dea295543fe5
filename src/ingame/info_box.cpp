// The info box: states, pictures, descriptions, typing and drawing.
#include "ingame/info_box.h"

CInfoBox::CInfoBox() {
  SetMode(kInfoClosed);
}

void CInfoBox::SetMode(int) {
  // Not built yet.
}

void CInfoBox::ShowObject(ObjectId) {
  // Not built yet.
}

void CInfoBox::Describe(int, int) {
  // Not built yet.
}

void CInfoBox::ShowKind(int, int, uint8_t) {
  // Not built yet.
}

void CInfoBox::Tick() {
  // Not built yet.
}

void CInfoBox::Draw(int, int) {
  // Not built yet.
}

void CInfoBox::AddDirtyRect(int, int) {
  // Not built yet.
}

void CInfoBox::WrapDescription() {
  // Not built yet.
}
