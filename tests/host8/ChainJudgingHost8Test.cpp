// A chain's widening judged on the chain's last box, with the host-8 build (its chain heads have
// 72 pt of room).
#include "growing/ChainJudging.h"
