/*
 * Decides by character code whether a typed key is kept, returning the code itself, or refused,
 * returning 0.
 */
#include "core/grid/KeyFilters.h"

namespace tarvik::core::inline grid {

namespace {
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kCtrlC = 3;
constexpr int kCtrlV = 22;
constexpr int kCtrlX = 24;
constexpr int kCtrlZ = 26;

bool isDigit(int key) {
    return key >= '0' && key <= '9';
}
} // namespace

int NumericKeyFilter(int key, const QString &text) {
    if (isDigit(key) || key == '-' || key == '>' || key == kBackspace || key == kEnter ||
        key == kCtrlC || key == kCtrlV || key == kCtrlX || key == kCtrlZ)
        return key;
    // With "12.5" in the text another point gives 0.
    if (key == '.' && !text.contains(QLatin1Char('.')))
        return key;
    return 0;
}

int DigitKeyFilter(int key, const QString &) {
    return isDigit(key) || key == kBackspace ? key : 0;
}

int SpecialCharKeyFilter(int key, const QString &) {
    static const QString refused = QStringLiteral("?'\",:;[]{}|`*");
    // QChar takes one 16-bit unit, so the range is tested first; codes outside it pass unchanged.
    if (key > 0 && key <= 0xFFFF && refused.contains(QChar(key)))
        return 0;
    return key;
}

} // namespace tarvik::core::inline grid
