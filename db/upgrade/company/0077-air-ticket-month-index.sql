-- The folder-wise air ticket summary finds the first and last folder of each month of its period
-- here, so its walk of the running rows in folder order starts and stops at the period's folders.
-- Folder rows only, so the other summaries keep reading their kind's rows from the key.
CREATE INDEX IF NOT EXISTS AirTicketMonths_MONTH ON AirTicketMonths (INVMONTH, KEYNAME) WHERE KIND = 'F' AND KEYNULL = 0;
