#include "platform/classlib/ctime.h"
