// Not built: the layering test plants these for the include scan to find.
#include <setup/../connection/tab_switching.h>
#include "../connection/window_events.h"
#include "setup/search_page.h"
