// Compiled twice by the layering tests: beside the connection layer, with everything, where it
// must compile (so the header is there), and as a unit of the setup layer below, where the
// compiler must miss it.
#include "connection/window_events.h"
