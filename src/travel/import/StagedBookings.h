#pragma once

#include "platform/Db.h"

#include <QString>
#include <functional>
#include <optional>

namespace tarvik::travel::import {

// Staged reservation bookings: a file read from Galileo or Sabre is staged in its own tables,
// keyed by upload number, until a folder takes it. Removing a staged booking deletes every staged
// row of the uploads that carry its record locator (Galileo GalHeader2.T50RCL, Sabre
// SabreM0.IU0PNR), the detail tables first and the header last, in one transaction. The clean-up
// runs `passes` rounds, as the developer panel always did (one per entry of its locator list).

// The reservation systems whose bookings are staged, each in its own tables.
enum class ReservationSystem { Galileo, Sabre, Worldspan, Amadeus };
// The system a folder or ticket names ("Galileo", "sabre", "1G"...); none for anything else.
std::optional<ReservationSystem> reservationSystemFromText(const QString &text);
// The system of a staging code: "MIR" Galileo, "FIL" Sabre, "AIR" Amadeus, "PRT" Worldspan.
std::optional<ReservationSystem> reservationSystemFromCode(const QString &code);

// Deletes every staged row of one upload from its own system's tables, inside the caller's
// transaction (a table without the upload's rows is left alone), the lines the folder never takes
// (Amadeus hotels, Worldspan remarks and fares) too, so nothing of the upload is left behind.
// The folder save, the list of pending uploads and the developer panel's clean-up all come here.
void removeUpload(const platform::Db &db, qint64 uploadNo, ReservationSystem system);

// Progress: the round (from 0) and the table being emptied.
using StagedProgress = std::function<void(int pass, const QString &table)>;

void removeGalileoBooking(const platform::Db &db, const QString &recordLocator, int passes,
                          const StagedProgress &progress = {});
void removeSabreBooking(const platform::Db &db, const QString &recordLocator, int passes,
                        const StagedProgress &progress = {});

} // namespace tarvik::travel::import
