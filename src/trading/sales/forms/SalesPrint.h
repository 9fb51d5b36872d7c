#pragma once

#include "trading/sales/SalesBillPrint.h"

namespace tarvik::trading::sales::forms {

// A sales document's print through the report engine, under the wait cursor.
void printSalesRequest(const SalesPrintRequest &request);

} // namespace tarvik::trading::sales::forms
