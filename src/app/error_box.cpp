/*
 * Turns the result codes of DirectDraw, DirectInput, DirectSound and DirectPlay into a name with a
 * description and shows failures to the user in a message box. Each of the four interfaces has its
 * own table, a text function that searches it and a box function that judges the code of a
 * finished call. A box function returns true without showing anything when the code counts as
 * success, and false after its box, so a caller can test or return the result directly. Plain
 * messages reach the screen the same way through ErrorBox, and DebugErrorBox lets them through
 * only above a debug level.
 */
#include "app/error_box.h"

#include <cstddef>
#include <iterator>

#include "app/game_app.h"
#include "platform/system/system.h"

// Read by DebugErrorBox, which stays silent up to and including 100, so the starting value 0 keeps
// the debug boxes off. ErrorBox and the four result boxes don't look at it: real failures are
// shown at every level.
int g_DebugLevel = 0;

namespace {

using namespace platform;

// One table row. The text is a string literal or a constant array with static lifetime, so a
// pointer taken from a row stays valid for the whole run and must not be freed.
struct ResultText {
  // Compared as a whole 32-bit value, with severity and facility. Two interfaces may use the same
  // low word for different errors without matching each other.
  HRESULT code;
  // Never null in the tables below, as each row is made from a literal or a named text. ResultBox
  // relies on this and appends it without a check.
  const char* text;
};

// A row: the code's value and its text "NAME: description".
#define ROW(name, description) \
  { name, #name ": " description }

// The answer for a code without a row. It has the form of a table text, a name and a colon, so the
// box looks alike in both cases. The number itself is not shown; a caller who needs it has to put
// it into the context.
constexpr const char kUnknownText[] = "E_UNKNOWN: No detail informations available.";
// Shown by the display and the input checker alike.
constexpr const char kDdAlreadyInitializedText[] =
    "DDERR_ALREADYINITIALIZED: This object is already initialized";

// ROW makes the name with #, which takes the macro argument before it is expanded, so a row reads
// "DDERR_GENERIC: Generic failure." and not a number. Several rows are DirectDraw's names for
// common COM codes: DDERR_GENERIC is E_FAIL, DDERR_OUTOFMEMORY is E_OUTOFMEMORY and
// DDERR_INVALIDPARAMS is E_INVALIDARG. The other interfaces give the same values their own names
// and texts, which is why the four tables can't be merged into one.
constexpr ResultText kDirectDrawTexts[] = {
    ROW(DDERR_UNSUPPORTED, "Action not supported."),
    ROW(DDERR_GENERIC, "Generic failure."),
    ROW(DDERR_NOTINITIALIZED, "The object was used before it was initialized."),
    ROW(DDERR_OUTOFMEMORY, "There is not enough memory to perform the operation."),
    ROW(DDERR_INVALIDPARAMS, "One or more of the parameters passed to the method are invalid."),
    {DDERR_ALREADYINITIALIZED, kDdAlreadyInitializedText},
    ROW(DDERR_CANNOTATTACHSURFACE, "This surface can not be attached to the requested surface."),
    ROW(DDERR_CANNOTDETACHSURFACE, "This surface can not be detached from the requested surface."),
    ROW(DDERR_CURRENTLYNOTAVAIL, "The requested support is not available at this time."),
    ROW(DDERR_EXCEPTION, "An exception was raised while performing the requested operation."),
    ROW(DDERR_HEIGHTALIGN,
        "The height of the rectangle is not a multiple of the required "
        "alignment."),
    ROW(DDERR_INCOMPATIBLEPRIMARY,
        "Unable to match the primary surface creation request with the existing primary "
        "surface."),
    ROW(DDERR_INVALIDCAPS, "One or more of the capability bits passed are incorrect."),
    ROW(DDERR_INVALIDCLIPLIST, "DirectDraw does not support the provided clip list."),
    ROW(DDERR_INVALIDMODE, "DirectDraw does not support the requested mode"),
    ROW(DDERR_INVALIDOBJECT, "DirectDraw received a pointer to an invalid object."),
    ROW(DDERR_INVALIDPIXELFORMAT, "The specified pixel format is invalid."),
    ROW(DDERR_INVALIDRECT, "The rectangle provided is invalid."),
    ROW(DDERR_LOCKEDSURFACES, "One or more surfaces are locked, preventing the operation."),
    ROW(DDERR_NO3D, "There is no 3D hardware present."),
    ROW(DDERR_NOALPHAHW, "There is no hardware support for alpha blending."),
    ROW(DDERR_NOCLIPLIST, "No clip list is available."),
    ROW(DDERR_NOCOLORCONVHW, "There is no hardware support for colour conversion."),
    ROW(DDERR_NOCOOPERATIVELEVELSET, "The cooperative level was not set before the call."),
    ROW(DDERR_NOCOLORKEY, "The surface does not have a colour key."),
    ROW(DDERR_NOCOLORKEYHW, "There is no hardware support for the destination colour key."),
    ROW(DDERR_NODIRECTDRAWSUPPORT, "The display driver does not support DirectDraw."),
    ROW(DDERR_NOEXCLUSIVEMODE, "The operation requires exclusive mode, which is not set."),
    ROW(DDERR_NOFLIPHW, "Flipping visible surfaces is not supported."),
    ROW(DDERR_NOGDI, "There is no GDI present."),
    ROW(DDERR_NOMIRRORHW, "There is no hardware support for mirroring."),
    ROW(DDERR_NOTFOUND, "The requested item was not found."),
    ROW(DDERR_NOOVERLAYHW, "There is no hardware support for overlays."),
    ROW(DDERR_NORASTEROPHW, "There is no hardware support for the requested raster operation."),
    ROW(DDERR_NOROTATIONHW, "There is no hardware support for rotation."),
    ROW(DDERR_NOSTRETCHHW, "There is no hardware support for stretching."),
    ROW(DDERR_NOT4BITCOLOR, "The operation requires a 4-bit palettized surface."),
    ROW(DDERR_NOT4BITCOLORINDEX,
        "The operation requires a 4-bit colour index palettized "
        "surface."),
    ROW(DDERR_NOT8BITCOLOR, "The operation requires an 8-bit palettized surface."),
    ROW(DDERR_NOTEXTUREHW, "There is no hardware support for texture mapping."),
    ROW(DDERR_NOVSYNCHW, "There is no hardware support for waiting for the vertical blank."),
    ROW(DDERR_NOZBUFFERHW, "There is no hardware support for depth buffers."),
    ROW(DDERR_NOZOVERLAYHW, "The hardware can not order overlays by depth."),
    ROW(DDERR_OUTOFCAPS, "The hardware needed for the operation is already in use."),
    ROW(DDERR_OUTOFVIDEOMEMORY,
        "DirectDraw does not have enough VIDEO memory to perform the operation."),
    ROW(DDERR_OVERLAYCANTCLIP, "The hardware can not clip overlays."),
    ROW(DDERR_OVERLAYCOLORKEYONLYONEACTIVE,
        "Only one colour key can be active on an overlay at a time."),
    ROW(DDERR_PALETTEBUSY, "The palette is locked by another thread."),
    ROW(DDERR_COLORKEYNOTSET, "No source colour key was set."),
    ROW(DDERR_SURFACEALREADYATTACHED, "The surface is already attached to the target surface."),
    ROW(DDERR_SURFACEALREADYDEPENDENT, "The surface already depends on the target surface."),
    ROW(DDERR_SURFACEBUSY, "The surface is locked by another thread."),
    ROW(DDERR_CANTLOCKSURFACE, "The surface can not be locked."),
    ROW(DDERR_SURFACEISOBSCURED, "The surface is hidden, so access to it is refused."),
    ROW(DDERR_SURFACELOST,
        "Access to this surface is being refused because the surface is gone."
        "\t\t\t\t\tThe DIRECTDRAWSURFACE object representing this surface should"
        "\t\t\t\t\thave Restore called on it."),
    ROW(DDERR_SURFACENOTATTACHED, "The requested surface is not attached."),
    ROW(DDERR_TOOBIGHEIGHT, "The requested height is too large."),
    ROW(DDERR_TOOBIGSIZE, "The requested size is too large."),
    ROW(DDERR_TOOBIGWIDTH, "The requested width is too large."),
    ROW(DDERR_UNSUPPORTEDFORMAT, "The pixel format is not supported."),
    ROW(DDERR_UNSUPPORTEDMASK, "The colour mask of the pixel format is not supported."),
    ROW(DDERR_VERTICALBLANKINPROGRESS, "A vertical blank is in progress."),
    ROW(DDERR_WASSTILLDRAWING, "The previous operation on this surface is still running."),
    ROW(DDERR_XALIGN, "The rectangle was not aligned on the required boundary."),
    ROW(DDERR_INVALIDDIRECTDRAWGUID, "The display device identifier is not a known one."),
    ROW(DDERR_DIRECTDRAWALREADYCREATED, "A DirectDraw object already exists for this device."),
    ROW(DDERR_NODIRECTDRAWHW, "There is no DirectDraw hardware on this device."),
    ROW(DDERR_PRIMARYSURFACEALREADYEXISTS, "This process already has a primary surface."),
    ROW(DDERR_NOEMULATION, "Software emulation is not available."),
    ROW(DDERR_REGIONTOOSMALL, "The region passed to the clipper is too small."),
    ROW(DDERR_CLIPPERISUSINGHWND,
        "The clipper already watches a window, so no clip list can "
        "be set."),
    ROW(DDERR_NOCLIPPERATTACHED, "No clipper is attached to the surface."),
    ROW(DDERR_NOHWND, "No window was set with the cooperative level."),
    ROW(DDERR_HWNDSUBCLASSED,
        "The window has been subclassed, so its state can not be "
        "restored."),
    ROW(DDERR_HWNDALREADYSET,
        "The window can not be changed while surfaces or palettes "
        "exist."),
    ROW(DDERR_NOPALETTEATTACHED, "No palette is attached to the surface."),
    ROW(DDERR_NOPALETTEHW, "There is no hardware support for 16 or 256 colour palettes."),
    ROW(DDERR_BLTFASTCANTCLIP, "A fast blit can not be used on a surface with a clipper."),
    ROW(DDERR_NOBLTHW, "There is no blitter hardware."),
    ROW(DDERR_NODDROPSHW, "There is no hardware support for the DirectDraw raster operation."),
    ROW(DDERR_OVERLAYNOTVISIBLE, "The overlay is hidden, so its position can not be read."),
    ROW(DDERR_NOOVERLAYDEST, "The overlay has not been shown yet, so it has no destination."),
    ROW(DDERR_INVALIDPOSITION, "The position of the overlay on the destination is invalid."),
    ROW(DDERR_NOTAOVERLAYSURFACE,
        "An overlay operation was called on a surface that is not an "
        "overlay."),
    ROW(DDERR_EXCLUSIVEMODEALREADYSET, "Another application already holds exclusive mode."),
    ROW(DDERR_NOTFLIPPABLE, "The surface is not part of a flipping chain."),
    ROW(DDERR_CANTDUPLICATE, "Primary and implicitly created surfaces can not be duplicated."),
    ROW(DDERR_NOTLOCKED, "The surface was not locked, so it can not be unlocked."),
    ROW(DDERR_CANTCREATEDC, "No device context could be created for the surface."),
    ROW(DDERR_NODC, "No device context was ever created for the surface."),
    ROW(DDERR_WRONGMODE,
        "The surface was created in another display mode and can not be "
        "restored."),
    ROW(DDERR_IMPLICITLYCREATED, "The surface was created implicitly and can not be restored."),
    ROW(DDERR_NOTPALETTIZED, "The surface is not palettized."),
    ROW(DDERR_UNSUPPORTEDMODE, "The display is in a mode that is not supported."),
    ROW(DDERR_NOMIPMAPHW, "There is no hardware support for mipmapped textures."),
    ROW(DDERR_INVALIDSURFACETYPE, "The surface is of the wrong type for the operation."),
    ROW(DDERR_NOOPTIMIZEHW, "The device does not support optimized surfaces."),
    ROW(DDERR_NOTLOADED, "The optimized surface has not been loaded yet."),
    ROW(DDERR_DCALREADYCREATED, "A device context has already been returned for this surface."),
    ROW(DDERR_NONONLOCALVIDMEM, "The device does not support non-local video memory."),
    ROW(DDERR_CANTPAGELOCK, "The surface could not be page locked."),
    ROW(DDERR_CANTPAGEUNLOCK, "The surface could not be page unlocked."),
    ROW(DDERR_NOTPAGELOCKED, "The surface is not page locked, so it can not be unlocked."),
    ROW(DDERR_MOREDATA, "There is more data than the given buffer can hold."),
    ROW(DDERR_VIDEONOTACTIVE, "The video port is not active."),
    ROW(DDERR_DEVICEDOESNTOWNSURFACE,
        "Surfaces of one DirectDraw device can not be used with another device."),
};

// Holds success codes too: the rows that start with DI_ have positive values, so a FAILED test
// would pass them over, while DIErrorBox shows them. Some DirectInput names share one value, as
// DIERR_READONLY and DIERR_HANDLEEXISTS do with DIERR_OTHERAPPHASPRIO, which are all
// E_ACCESSDENIED. Only one of them can have a row, and its name appears for the others as well.
// The last row takes a DirectDraw code, whose value differs from DIERR_ALREADYINITIALIZED just
// above it.
constexpr ResultText kDirectInputTexts[] = {
    ROW(DI_POLLEDDEVICE,
        "The device is a polled device.  As a result, device buffering "
        "\t\t\t\t\twill not collect any data and event notifications will not be "
        "\t\t\t\t\tsignalled until GetDeviceState is called."),
    ROW(DI_DOWNLOADSKIPPED,
        "The effect parameters were set but the effect was not "
        "downloaded."),
    ROW(DI_EFFECTRESTARTED,
        "The effect was stopped, its parameters changed and it was "
        "restarted."),
    ROW(DI_TRUNCATED,
        "The parameters were changed, but some were beyond the device's "
        "limits and were truncated."),
    ROW(DI_TRUNCATEDANDRESTARTED,
        "Some parameters were truncated and the effect was "
        "restarted."),
    ROW(E_PENDING, "The data is not yet available."),
    ROW(DIERR_UNSUPPORTED, "The function called is not supported at this time."),
    ROW(DIERR_NOINTERFACE, "The object does not support the requested interface."),
    ROW(DIERR_GENERIC, "An undetermined error occurred inside the input system."),
    ROW(DIERR_NOAGGREGATION, "This object does not support aggregation."),
    ROW(DIERR_DEVICENOTREG,
        "The device or device instance is not registered with the input "
        "system."),
    ROW(DIERR_INSUFFICIENTPRIVS,
        "The caller does not have the rights to perform the "
        "operation."),
    ROW(DIERR_DEVICEFULL, "The device is full."),
    ROW(DIERR_MOREDATA, "Not all the requested data fitted into the given buffer."),
    ROW(DIERR_NOTDOWNLOADED, "The effect is not downloaded."),
    ROW(DIERR_HASEFFECTS,
        "The device can not be reinitialized because effects are attached "
        "to it."),
    ROW(DIERR_NOTEXCLUSIVEACQUIRED,
        "The operation needs the device acquired in exclusive "
        "mode."),
    ROW(DIERR_INCOMPLETEEFFECT,
        "The effect could not be downloaded because essential "
        "information is missing."),
    ROW(DIERR_NOTBUFFERED, "The device is not buffered; set a buffer size first."),
    ROW(DIERR_EFFECTPLAYING, "The parameters can not be changed while the effect is playing."),
    ROW(DIERR_NOTFOUND, "The requested object does not exist."),
    ROW(DIERR_OTHERAPPHASPRIO,
        "Another app has a higher priority level, preventing this call from succeeding."),
    ROW(DIERR_NOTACQUIRED, "The operation cannot be performed unless the device is acquired."),
    ROW(DIERR_OUTOFMEMORY, "The input system could not allocate enough memory."),
    ROW(DIERR_NOTINITIALIZED, "This object has not been initialized."),
    ROW(DIERR_INPUTLOST, "Access to the device has been lost.  It must be re-acquired."),
    ROW(DIERR_INVALIDPARAM, "An invalid parameter was passed to the function."),
    ROW(DIERR_BADDRIVERVER, "The device driver is of a version that is not supported."),
    ROW(DIERR_ACQUIRED, "The operation cannot be performed while the device is acquired."),
    ROW(DIERR_OLDDIRECTINPUTVERSION, "The application needs a newer version of the input system."),
    ROW(DIERR_BETADIRECTINPUTVERSION,
        "The application was written for a pre-release version of the input system."),
    ROW(DIERR_ALREADYINITIALIZED, "This object is already initialized."),
    {DDERR_ALREADYINITIALIZED, kDdAlreadyInitializedText},
};

// The caller has to pick the table by the interface that returned the code, because the number
// alone doesn't tell. E_FAIL gives "DDERR_GENERIC: Generic failure." through DDErrorText, but
// "DSERR_GENERIC: An undetermined error occurred inside the sound system." through DSErrorText.
constexpr ResultText kDirectSoundTexts[] = {
    ROW(DSERR_UNSUPPORTED, "The function called is not supported at this time."),
    ROW(DSERR_NOINTERFACE, "The requested sound interface is not available."),
    ROW(DSERR_GENERIC, "An undetermined error occurred inside the sound system."),
    ROW(DSERR_NOAGGREGATION, "This object does not support aggregation."),
    ROW(DSERR_OUTOFMEMORY, "The sound system could not allocate enough memory."),
    ROW(DSERR_INVALIDPARAM, "An invalid parameter was passed to the function."),
    ROW(DSERR_ALLOCATED,
        "The call failed because resources (such as a priority level) were "
        "already being used by another caller."),
    ROW(DSERR_CONTROLUNAVAIL,
        "The buffer control (volume, pan, ...) requested by the caller "
        "is not available."),
    ROW(DSERR_INVALIDCALL, "This call is not valid for the current state of this object."),
    ROW(DSERR_PRIOLEVELNEEDED,
        "The caller does not have the priority level needed for this "
        "call."),
    ROW(DSERR_BADFORMAT, "DSERR_BADFORMAT: The specified WAVE format is not supported"),
    ROW(DSERR_NODRIVER, "No sound driver is available for use"),
    ROW(DSERR_ALREADYINITIALIZED, "This object is already initialized."),
    ROW(DSERR_BUFFERLOST, "The buffer memory has been lost and must be restored."),
    ROW(DSERR_OTHERAPPHASPRIO,
        "Another application has a higher priority level, preventing "
        "this call from succeeding."),
    ROW(DSERR_UNINITIALIZED, "The sound object was used before it was initialized."),
};

// CLASS_E_NOAGGREGATION stands under its COM name, so that is the name the user sees. Some rows
// describe a state and not a fault, such as DPERR_NOMESSAGES for an empty queue or
// DPERR_CONNECTING for a connection still being made. Code that polls has to handle these before
// it passes the result to DPErrorBox, which opens a box for them too.
constexpr ResultText kDirectPlayTexts[] = {
    ROW(DPERR_UNSUPPORTED, "The function is not available in this implementation."),
    ROW(DPERR_NOINTERFACE, "The interface is not supported."),
    ROW(DPERR_GENERIC, "An undefined error condition occurred."),
    ROW(CLASS_E_NOAGGREGATION,
        "A non-NULL value was passed for the pUnkOuter parameter in DirectPlayCreate, "
        "DirectPlayLobbyCreate, or IDirectPlayLobby2::Connect."),
    ROW(DPERR_OUTOFMEMORY, "There is not enough memory to perform the requested operation."),
    ROW(DPERR_INVALIDPARAMS, "One or more of the parameters passed to the method are invalid."),
    ROW(DPERR_ALREADYINITIALIZED, "This object is already initialized."),
    ROW(DPERR_ACCESSDENIED, "The session is full or an incorrect password was supplied."),
    ROW(DPERR_ACTIVEPLAYERS,
        "The operation can not be performed while there are active "
        "players in the session."),
    ROW(DPERR_BUFFERTOOSMALL, "The supplied buffer is not large enough to hold the data."),
    ROW(DPERR_CANTADDPLAYER, "The player can not be added to the session."),
    ROW(DPERR_CANTCREATEGROUP, "A new group can not be created."),
    ROW(DPERR_CANTCREATEPLAYER, "A new player can not be created."),
    ROW(DPERR_CANTCREATESESSION, "A new session can not be created."),
    ROW(DPERR_CAPSNOTAVAILABLEYET, "The capabilities of the object are not known yet."),
    ROW(DPERR_EXCEPTION, "An exception occurred while the request was processed."),
    ROW(DPERR_INVALIDFLAGS, "The flags passed to the method are invalid."),
    ROW(DPERR_INVALIDOBJECT, "The object pointer passed is not a valid session object."),
    ROW(DPERR_INVALIDPLAYER, "The player identifier is not a valid player in the session."),
    ROW(DPERR_INVALIDGROUP, "The group identifier is not a valid group in the session."),
    ROW(DPERR_NOCAPS,
        "The communication link under the session is not capable of this "
        "function."),
    ROW(DPERR_NOCONNECTION, "No communication link was established."),
    ROW(DPERR_NOMESSAGES, "There are no messages in the receive queue."),
    ROW(DPERR_NONAMESERVERFOUND, "No name server (host) could be found or created."),
    ROW(DPERR_NOPLAYERS, "There are no active players in the session."),
    ROW(DPERR_NOSESSIONS, "There are no existing sessions for this game."),
    ROW(DPERR_SENDTOOBIG, "The message being sent by the send method is too large."),
    ROW(DPERR_TIMEOUT, "The operation could not be completed in the specified time."),
    ROW(DPERR_UNAVAILABLE, "The requested function is not available at this time."),
    ROW(DPERR_BUSY, "A message can not be sent because the transmission medium is busy."),
    ROW(DPERR_USERCANCEL, "The user cancelled the connection process."),
    ROW(DPERR_PLAYERLOST, "A player has lost the connection to the session."),
    ROW(DPERR_SESSIONLOST, "The connection to the session has been lost."),
    ROW(DPERR_UNINITIALIZED, "The requested object has not been initialized."),
    ROW(DPERR_NONEWPLAYERS, "The session is not accepting any new players."),
    ROW(DPERR_INVALIDPASSWORD, "An invalid password was supplied when joining a session."),
    ROW(DPERR_CONNECTING, "The method is still connecting and can not complete yet."),
    ROW(DPERR_BUFFERTOOLARGE, "The data buffer is too large to store."),
    ROW(DPERR_CANTCREATEPROCESS, "The application could not be started."),
    ROW(DPERR_APPNOTSTARTED, "The application was not started by the lobby."),
    ROW(DPERR_INVALIDINTERFACE, "The interface parameter is invalid."),
    ROW(DPERR_UNKNOWNAPPLICATION, "An unknown application was specified."),
    ROW(DPERR_NOTLOBBIED,
        "The application was not started by a lobby, so no connection "
        "settings are available."),
    ROW(DPERR_AUTHENTICATIONFAILED,
        "The password or credentials supplied could not be "
        "authenticated."),
    ROW(DPERR_CANTLOADSSPI, "No security provider could be loaded for the connection."),
    ROW(DPERR_ENCRYPTIONFAILED, "The message could not be encrypted."),
    ROW(DPERR_SIGNFAILED, "The message could not be signed."),
    ROW(DPERR_CANTLOADSECURITYPACKAGE, "The security package could not be loaded."),
    ROW(DPERR_CANTLOADCAPI, "The cryptography interface could not be loaded."),
    ROW(DPERR_NOTLOGGEDIN, "The player is not logged in to the secure session."),
    ROW(DPERR_LOGONDENIED, "The log-on was denied by the server."),
};

#undef ROW

// Checks each pair of rows once: 16 rows take 120 comparisons, 106 rows take 5565. It is constexpr
// and is called from the asserts below, so the work is done while compiling and costs nothing at
// run time. N is taken from the array type, so the argument must be the array itself; a pointer to
// its first row would not match.
template <size_t N>
constexpr bool CodesDistinct(const ResultText (&table)[N]) {
  // The inner loop starts at i + 1 because a row compared with itself would always count as a
  // duplicate. For the last row it has nothing left to do.
  for (size_t i = 0; i < N; ++i)
    for (size_t j = i + 1; j < N; ++j)
      if (table[i].code == table[j].code) return false;
  return true;
}

// A code that stands twice in a table would hide the second name.
static_assert(std::size(kDirectDrawTexts) == 106 && CodesDistinct(kDirectDrawTexts));
// The counts are exact: whoever adds or removes a row has to change the number in the same edit,
// and a row lost by accident stops the build.
static_assert(std::size(kDirectInputTexts) == 33 && CodesDistinct(kDirectInputTexts));
// Codes need to be distinct only within a table. E_FAIL has a row in all four, under four names,
// and that does no harm because a search never leaves its own table.
static_assert(std::size(kDirectSoundTexts) == 16 && CodesDistinct(kDirectSoundTexts));
// A second name for a listed value fails here as well. DPERR_INVALIDPARAM, for example, equals
// DPERR_INVALIDPARAMS, so it can't get a row of its own.
static_assert(std::size(kDirectPlayTexts) == 51 && CodesDistinct(kDirectPlayTexts));

// Searches from the first row and returns the first match; since the codes are distinct, the order
// of the rows has no effect on the result. The walk takes at most 106 comparisons, which is little
// beside opening a box. The result is never null, so callers can use it directly.
template <size_t N>
const char* Lookup(const ResultText (&table)[N], HRESULT code) {
  for (const ResultText& row : table)
    if (row.code == code) return row.text;
  // Zero has no row in any table, so a text function called with DD_OK or its siblings ends here
  // and returns the unknown text, as does DIErrorText for S_FALSE. Ask for a text only after the
  // code was found to be a failure, as the box functions do.
  return kUnknownText;
}

// All boxes pass through here, the plain ones from ErrorBox and those with a result code from
// ResultBox, so a change to the title, icon or owner window applies to each of them.
void ShowBox(const CString& text) {
  // Comes before the message box because GDI draws that box, and with DirectDraw page flipping the
  // surface GDI draws on need not be the one on the screen. In the other order the box could wait
  // for an answer unseen.
  FlipToGDI();
  // No button flag is given, which means MB_OK with the value 0: the user can only confirm, so the
  // return value holds no decision and is dropped.
  System().MessageBox(MainWindowHandle(), text, "Error", MB_ICONEXCLAMATION);
}

// Puts the interface and the context on the first line, then an empty line and the description. A
// context "Flip" with DDERR_SURFACEBUSY gives "DirectDraw: Flip" and below it "DDERR_SURFACEBUSY:
// The surface is locked by another thread." An empty context leaves just the prefix on the first
// line.
bool ResultBox(const char* prefix, const CString& context, const char* text) {
  // The sum is built from left to right and each + needs a CString on one side. The context in
  // second place provides it; two plain char pointers side by side at the start would not compile.
  ShowBox(prefix + context + "\n\n" + text);
  // Constant, because the box functions come here only after they have ruled out success; they
  // return it unchanged to their own callers.
  return false;
}

}  // namespace

// For failures that have no result code. It returns false in every case, so a function that
// reports success as a bool can show the message and fail in one statement, "return
// ErrorBox(...)".
bool ErrorBox(const CString& text) {
  ShowBox("Korvanth: " + text);
  return false;
}

// Gives the text alone, without a box and without judging the code. The pointer refers to constant
// data that belongs to the tables.
const char* DDErrorText(HRESULT code) {
  return Lookup(kDirectDrawTexts, code);
}
// DDERR_ALREADYINITIALIZED gives the same string here as in DDErrorText, while
// DIERR_ALREADYINITIALIZED has its own row and wording.
const char* DIErrorText(HRESULT code) {
  return Lookup(kDirectInputTexts, code);
}
// Knows sound codes and the COM codes they share. DSERR_NODRIVER gets its description here, but
// the unknown text from DDErrorText.
const char* DSErrorText(HRESULT code) {
  return Lookup(kDirectSoundTexts, code);
}
// E_NOINTERFACE shows how the coverage differs: it has a row here and in the input and sound
// tables, but none in the DirectDraw table.
const char* DPErrorText(HRESULT code) {
  return Lookup(kDirectPlayTexts, code);
}

// Results that a drawing loop may expect, such as DDERR_WASSTILLDRAWING or DDERR_SURFACELOST, open
// a box like any other failure. A caller that wants to try again or restore the surface has to
// test for them first.
bool DDErrorBox(const CString& context, HRESULT code) {
  // Tests for equality with zero and not for the sign, so a positive success code other than DD_OK
  // would also get a box.
  if (code == DD_OK) return true;
  return ResultBox("DirectDraw: ", context, DDErrorText(code));
}

// The only one of the four that lets two values pass. DIERR_INPUTLOST and DIERR_NOTACQUIRED are
// not among them, so code that reads a device and means to acquire it again must check for these
// before calling this.
bool DIErrorBox(const CString& context, HRESULT code) {
  // S_FALSE is how the input system reports a harmless condition (buffer overflow, no effect).
  if (code == DI_OK || code == S_FALSE) return true;
  // Also reached by the positive codes other than S_FALSE. DI_POLLEDDEVICE, with the value 2,
  // shows its text and returns false although the call itself succeeded.
  return ResultBox("DirectInput: ", context, DIErrorText(code));
}

// DSERR_BUFFERLOST gets a box as well, so a caller that can restore its buffer and go on should
// look for that code before it asks here.
bool DSErrorBox(const CString& context, HRESULT code) {
  if (code == DS_OK) return true;
  return ResultBox("DirectSound: ", context, DSErrorText(code));
}

// DPERR_USERCANCEL is treated like the other failures: a user who cancels the connection gets a
// box too, unless the caller filters the code out beforehand.
bool DPErrorBox(const CString& context, HRESULT code) {
  if (code == DP_OK) return true;
  return ResultBox("DirectPlay: ", context, DPErrorText(code));
}

// Returns nothing, so unlike ErrorBox it can't end a failing function, and the caller isn't told
// whether a box appeared. The text is built by the caller before the level is tested, so it costs
// its formatting even when nothing is shown.
void DebugErrorBox(const CString& text) {
  // The limit itself is excluded: level 100 shows nothing, 101 opens the box. The false from
  // ErrorBox is dropped.
  if (g_DebugLevel > 100) ErrorBox(text);
}
