// A chain's widening judged on the chain's last box, with the host-9 build.
#include "growing/ChainJudging.h"
