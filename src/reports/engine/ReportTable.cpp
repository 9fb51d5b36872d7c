#include "reports/engine/ReportTable.h"

namespace tarvik::reports::engine {

// Out of line: the class's virtual table and meta-object live in this one unit.
ReportTable::~ReportTable() = default;

} // namespace tarvik::reports::engine
