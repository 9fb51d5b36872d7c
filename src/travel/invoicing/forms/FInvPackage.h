/*
 * Binds InvoiceForm to the package kind; the object name given here is the one the base later
 * unloads the window by.
 */
#pragma once

#include "travel/invoicing/forms/InvoiceForm.h"

namespace tarvik::travel::invoicing::forms {

// The package invoice window.
class FInvPackage : public InvoiceForm {
    Q_OBJECT
public:
    explicit FInvPackage(QWidget *parent = nullptr)
        : InvoiceForm(InvoiceWindowKind::Package, QStringLiteral("FInvPackage"),
                      QStringLiteral("Package Invoice"), parent) {}
};

} // namespace tarvik::travel::invoicing::forms
