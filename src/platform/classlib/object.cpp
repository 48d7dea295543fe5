#include "platform/classlib/object.h"
