// Must not compile: the setup pages lie below the connection layer, whose headers their library
// does not see. The layering test builds this and expects the compiler to miss the header.
#include "connection/window_events.h"
