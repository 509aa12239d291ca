#include "resources/Resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares the registration function generated from
// Resources.qrc; it has to be used outside any namespace.
static void registerCompiledResources() {
    Q_INIT_RESOURCE(Resources);
}

namespace rezepta {

void initResources() {
    static bool registered = false;
    if (!registered) {
        registerCompiledResources();
        registered = true;
    }
}

}  // namespace rezepta
