#pragma once

#include <QString>

namespace tarvik::accounts::masters {

// Values the account commands hand to the master forms; reached as
// core::rt().registers<Registers>().
struct Registers {
    // "T" while the nominal wizard is to create a control account, else "F".
    QString vsNewCtrlAcc;
};

} // namespace tarvik::accounts::masters
