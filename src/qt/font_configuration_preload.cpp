#include "qt/font_configuration_preload.h"

#include <fontconfig/fontconfig.h>

namespace tarvik::qt {

// A failed load leaves nothing behind: Qt then loads the configuration itself and says why not.
FontConfigurationPreload::FontConfigurationPreload() : loading_([] { FcInit(); }) {}

FontConfigurationPreload::~FontConfigurationPreload() {
    loading_.join();
}

}  // namespace tarvik::qt
