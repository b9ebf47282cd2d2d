// Every setting of the host-9 build, row by row.
#include "frame/BuildSettings.h"
