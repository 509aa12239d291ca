#include "resources/Resources.h"

#include <QImage>
#include <QImageReader>
#include <QString>
#include <QtGlobal>

// Q_INIT_RESOURCE declares the registration function generated from
// Resources.qrc; it has to be used outside any namespace.
static void registerCompiledResources() {
    Q_INIT_RESOURCE(Resources);
}

namespace rezepta {

QImage resourceImage(const QString& path) {
    QImageReader reader(path, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

void initResources() {
    static bool registered = false;
    if (!registered) {
        registerCompiledResources();
        registered = true;
    }
}

}  // namespace rezepta
