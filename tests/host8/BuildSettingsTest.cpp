// Every setting of the host-8 build, row by row.
#include "frame/BuildSettings.h"
