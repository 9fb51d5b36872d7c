#pragma once

namespace tarvik::travel::reference {

// Travel reference values other travel forms read; reached as
// core::rt().registers<Registers>().
struct Registers {
    // The hotel booking view is loaded; the folder window brings it back when it closes.
    bool vbHotelViewOpen = false;
};

} // namespace tarvik::travel::reference
