#include "platform/classlib/archive.h"
