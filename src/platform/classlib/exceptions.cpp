#include "platform/classlib/exceptions.h"
