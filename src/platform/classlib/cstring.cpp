#include "platform/classlib/cstring.h"
