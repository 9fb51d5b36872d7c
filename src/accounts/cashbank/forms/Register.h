#pragma once

namespace tarvik::accounts::cashbank::forms {

// Receipts, payments, bank and cards: registers the subsystem's forms, commands, quick-menu codes
// and return rows.
void registerAll();

// The parts of registerAll, each in its own file.
void registerForms();
void registerCommands();
void registerReturnRows();
void registerBankPostings();
// Card payments: the card windows, their commands and the card method of FAgeIng.
void registerCardPayments();

} // namespace tarvik::accounts::cashbank::forms
