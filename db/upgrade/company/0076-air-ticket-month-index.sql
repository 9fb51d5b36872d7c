-- The folder-wise air ticket summary finds the first and last folder of each month of its period
-- here, so its walk of the running rows in folder order starts and stops at the period's folders.
CREATE INDEX IF NOT EXISTS AirTicketMonths_MONTH ON AirTicketMonths (KIND, KEYNULL, INVMONTH, KEYNAME);
