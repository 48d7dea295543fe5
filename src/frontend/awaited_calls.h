// Calls into the save screen whose owner has not landed them yet.
// Each stands in for the named entry point and answers as a missing service would; the screens
// call them through this namespace so that nothing clashes with the real definitions when they
// arrive, and each call moves to the real name then.
#pragma once

namespace awaited {

// CMenuLoad::GrabPreview: the save screen's thumbnail of the game picture. Not built yet.
inline void GrabSavePreview() {}

}  // namespace awaited
