/*
 * Joins compile-time root folders and relative paths as plain text, without checking that they
 * exist.
 */
#include "support/TestPaths.h"

namespace tarvik::test {

QString sourcePath(const QString &relative) {
    return QStringLiteral(TARVIK_SOURCE_ROOT "/") + relative;
}

QString buildPath(const QString &relative) {
    return QStringLiteral(TARVIK_BUILD_ROOT "/") + relative;
}

} // namespace tarvik::test
