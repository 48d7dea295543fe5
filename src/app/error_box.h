// The common error box and the result checkers of the display, input, sound and session
// services. All of them return false after showing a box, so a caller reports and fails at once.
#pragma once

#include "platform/classlib/cstring.h"
#include "platform/system/result.h"

// Shows "Korvanth: " + text in a modal box captioned "Error"; returns false.
bool ErrorBox(const CString& text);
// Each returns true silently on success, else shows the interface's box and returns false.
bool DDErrorBox(const CString& context, HRESULT code);
bool DIErrorBox(const CString& context, HRESULT code);
bool DSErrorBox(const CString& context, HRESULT code);
bool DPErrorBox(const CString& context, HRESULT code);
// ErrorBox only when g_DebugLevel is above 100.
void DebugErrorBox(const CString& text);

// The table text for a code ("NAME: description."), or the unknown-code text.
const char* DDErrorText(HRESULT code);
const char* DIErrorText(HRESULT code);
const char* DSErrorText(HRESULT code);
const char* DPErrorText(HRESULT code);

extern int g_DebugLevel;
