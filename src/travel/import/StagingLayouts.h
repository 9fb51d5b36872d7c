#pragma once

#include "travel/import/RecordFields.h"

#include <vector>

namespace tarvik::travel::import {

// One kind of record and the staging row it makes: the table, the fields in the table's column
// order, and the columns that later untagged records fill (empty until then).
struct RecordLayout {
    const char *table;
    std::vector<Field> fields;
    std::vector<Field> continuation;
};

// Galileo: one layout per table; GalHeader2 to GalHeader5 are records 2 to 5 after "T5".
namespace galileo {
extern const RecordLayout GalHeader1, GalHeader2, GalHeader3, GalHeader4, GalHeader5;
extern const RecordLayout GalPassenger, GalPassenger1;
extern const RecordLayout GalA04, GalA07, GalA08, GalA09, GalA12, GalA14, GalA15;
} // namespace galileo

// Sabre: SabreM0 and SabreM3 have several layouts of one table.
namespace sabre {
extern const RecordLayout SabreHeader, SabreM0Full, SabreM0Short, SabreM1, SabreM2;
extern const RecordLayout SabreM3Layout1, SabreM3Layout3, SabreM3HotelDetails, SabreM3Other;
extern const RecordLayout SabreM4, SabreM5, SabreM6, SabreM7, SabreM9;
} // namespace sabre

} // namespace tarvik::travel::import
