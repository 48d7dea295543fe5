#include "platform/classlib/file.h"
