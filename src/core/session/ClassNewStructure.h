#pragma once

#include <QString>

namespace tarvik::core::inline session {

// Kept for the callers that name it: year end builds next year's tables itself.
class ClassNewStructure {
public:
    void CreateNewFinancialYear(const QString &) {}
};

} // namespace tarvik::core::inline session
