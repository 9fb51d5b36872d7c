/*
 * Formats stored figures for grid cells, handing amountShown their plain text so no rounding
 * happens here.
 */
#include "trading/common/LineFigures.h"

#include "core/session/TextFormat.h"

namespace tarvik::trading::common {

QString storedFigure(platform::Money figure) {
    return core::amountShown(figure.toPlainText());
}

QString storedFigure(platform::Quantity figure) {
    return core::amountShown(figure.toPlainText());
}

} // namespace tarvik::trading::common
