#pragma once

#include <iterator>

namespace tarvik::test {

// Every per-year family of a company, in the order year end names them. Company creation and year
// end both make all of them from their templates.
inline constexpr const char *kPerYearFamilies[] = {
    "QEL0013_",         "QEL0008PO_",   "QEL0008PR_",   "QEL0008PU_",  "QEL0008QT_",
    "QEL0008SA_",       "QEL0008SINV_", "QEL0008SPER_", "QEL0008SQT_", "QEL0008SR_",
    "QEL0009PO_",       "QEL0009PR_",   "QEL0009PU_",   "QEL0009QT_",  "QEL0009SA_",
    "QEL0009SINV_",     "QEL0009SPER_", "QEL0009SQT_",  "QEL0009SR_",  "QEL0023_",
    "QEL0089SA_",       "QEL0089SR_",   "QEL0089_",     "QELCATSA_",   "QEL0008TR_INOUT_",
    "QEL0009TR_INOUT_", "QEL0089PR_",   "QEL0089PU_",   "QMANPRD_",    "QMANPRH_",
    "QMANPRO_",         "QMANPUD_",     "QMANPUH_",     "QMANPUO_",    "QMANSAD_",
    "QMANSAH_",         "QMANSAO_",     "QMANSRD_",     "QMANSRH_",    "QMANSRO_",
    "QPCAS200_",        "QPCAS201_",    "TAXTAB_"};
static_assert(std::size(kPerYearFamilies) == 43);

} // namespace tarvik::test
