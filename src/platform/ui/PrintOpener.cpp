/*
 * Registers a callback that opens a print's path as a local-file URL and returns whether openUrl
 * succeeded.
 */
#include "platform/ui/PrintOpener.h"

#include "platform/PlainTextPrint.h"

#include <QDesktopServices>
#include <QUrl>

namespace tarvik::platform::ui {

void installPrintOpener() {
    setPrintFileOpener(
        [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
}

} // namespace tarvik::platform::ui
