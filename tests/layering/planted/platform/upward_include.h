#pragma once

// Planted for the layering test: a platform header that includes a page of the setup layer above.
#include "setup/search_page.h"
