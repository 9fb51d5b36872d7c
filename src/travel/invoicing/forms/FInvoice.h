/*
 * Binds InvoiceForm to the travel kind, which leaves out the package boxes; the object name also
 * serves to unload it.
 */
#pragma once

#include "travel/invoicing/forms/InvoiceForm.h"

namespace tarvik::travel::invoicing::forms {

// The travel invoice window.
class FInvoice : public InvoiceForm {
    Q_OBJECT
public:
    explicit FInvoice(QWidget *parent = nullptr)
        : InvoiceForm(InvoiceWindowKind::Travel, QStringLiteral("FInvoice"),
                      QStringLiteral("Invoice"), parent) {}
};

} // namespace tarvik::travel::invoicing::forms
