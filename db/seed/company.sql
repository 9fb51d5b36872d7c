-- Tarvik company database seed rows: settings row, voucher types, transaction-type locks, search criteria rows,
-- system action types. The year row is written by company creation.

-- The one settings row; accounts, parties and directories are set by the preferences and set-up.
INSERT INTO File (ProfitCentre, Multicurrency, BankPrintonInvoice, ShowBAREA, ShowAGTCOMONINV, ShowPASSONINV, EnableTOVU, STATUS, SABRESTATUS)
VALUES (0, 0, 0, 0, 0, 0, 0, 0, 0);

-- Voucher types.
-- Short forms: REC, PAY and JOUR as the day books print them; the others in the same style.
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (1, 'Cash Receipt', 'REC', 'REC');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (2, 'Cash Payment', 'PAY', 'PAY');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (3, 'Bank Receipt', 'BREC', 'BREC');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (4, 'Bank Payment', 'BPAY', 'BPAY');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (5, 'Journal', 'JOUR', 'JOUR');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (9, 'Membership Fee', 'MEMB', 'MEMB');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (10, 'Sales Invoice', 'SINV', 'SINV');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (11, 'Sales Return', 'SRET', 'SRET');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (12, 'Purchase Invoice', 'PINV', 'PINV');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (13, 'Purchase Return', 'PRET', 'PRET');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (14, 'Sales Order', 'SORD', 'SORD');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (15, 'Purchase Order', 'PORD', 'PORD');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (16, 'Service Invoice', 'SERV', 'SERV');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (17, 'Service Quotation', 'SQUO', 'SQUO');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (18, 'Service Proforma', 'SPRO', 'SPRO');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (20, 'Opening Balance', 'OPBL', 'OPBL');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (31, 'Stock Inwards [General]', 'SIN', 'SIN');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (32, 'Stock Inwards [Branch]', 'SIN', 'SIN');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (33, 'Stock Inwards [Van]', 'SIN', 'SIN');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (34, 'Stock Inwards [Replacement]', 'SIN', 'SIN');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (35, 'Stock Inwards [Damage]', 'SIN', 'SIN');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (36, 'Stock Inwards [Demo]', 'SIN', 'SIN');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (41, 'Stock Outwards [General]', 'SOUT', 'SOUT');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (42, 'Stock Outwards [Branch]', 'SOUT', 'SOUT');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (43, 'Stock Outwards [Van]', 'SOUT', 'SOUT');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (44, 'Stock Outwards [Replacement]', 'SOUT', 'SOUT');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (45, 'Stock Outwards [Damage]', 'SOUT', 'SOUT');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (46, 'Stock Outwards [Demo]', 'SOUT', 'SOUT');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (50, 'Customer Card Receipt', 'CCRD', 'CCRD');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (51, 'Supplier Card Payment', 'SCRD', 'SCRD');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (52, 'Customer Advance Allocation', 'CALC', 'CALC');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (53, 'Supplier Advance Allocation', 'SALC', 'SALC');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (54, 'Manual Sales Invoice', 'MSIN', 'MSIN');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (55, 'Manual Sales Return', 'MSRT', 'MSRT');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (56, 'Manual Purchase Invoice', 'MPIN', 'MPIN');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (57, 'Manual Purchase Return', 'MPRT', 'MPRT');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (58, 'BSP Bill', 'BSP', 'BSP');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (59, 'BSP Refund Bill', 'BSPR', 'BSPR');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (60, 'Petty Cash Voucher', 'PETY', 'PETY');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (61, 'Cheque Pay-in Slip', 'PISL', 'PISL');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (62, 'Write-off', 'WOFF', 'WOFF');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (63, 'Cost Voucher', 'COST', 'COST');
INSERT INTO QEL1000 (VRTYPE, VRNAME, Vrfstr, VRREFSTR) VALUES (64, 'Commission Invoice', 'COMM', 'COMM');

-- Transaction-type locks: no transaction type has a lock of its own yet, so one free row per
-- voucher type; the program only updates these rows.
INSERT INTO NWConn (TRTYPE, SYNAME, USERACTIVE) SELECT VRTYPE, '0', 0 FROM QEL1000;

-- Search criteria rows, one per explorer list; empty until the search dialog writes them.
INSERT INTO Criteria (cmoduleId, cField, cCondition, cValue) VALUES ('Customer', NULL, NULL, NULL);
INSERT INTO Criteria (cmoduleId, cField, cCondition, cValue) VALUES ('CustomerDOTNET', NULL, NULL, NULL);
INSERT INTO Criteria (cmoduleId, cField, cCondition, cValue) VALUES ('Supplier', NULL, NULL, NULL);
INSERT INTO Criteria (cmoduleId, cField, cCondition, cValue) VALUES ('Nominal', NULL, NULL, NULL);
INSERT INTO Criteria (cmoduleId, cField, cCondition, cValue) VALUES ('Bank', NULL, NULL, NULL);
INSERT INTO Criteria (cmoduleId, cField, cCondition, cValue) VALUES ('Product', NULL, NULL, NULL);
INSERT INTO Criteria (cmoduleId, cField, cCondition, cValue) VALUES ('SOP', NULL, NULL, NULL);
INSERT INTO Criteria (cmoduleId, cField, cCondition, cValue) VALUES ('POP', NULL, NULL, NULL);
INSERT INTO Criteria (cmoduleId, cField, cCondition, cValue) VALUES ('CityCodes', NULL, NULL, NULL);

-- System action types of the folder log.
INSERT INTO Action (ID, DESCRIPTION, TYPE) VALUES (1, 'Folder Saved', 'S');
INSERT INTO Action (ID, DESCRIPTION, TYPE) VALUES (2, 'Invoice', 'S');
INSERT INTO Action (ID, DESCRIPTION, TYPE) VALUES (3, 'Refund', 'S');
INSERT INTO Action (ID, DESCRIPTION, TYPE) VALUES (4, 'Cancellation', 'S');
INSERT INTO Action (ID, DESCRIPTION, TYPE) VALUES (5, 'Receipt', 'S');
INSERT INTO Action (ID, DESCRIPTION, TYPE) VALUES (6, 'Payment', 'S');
INSERT INTO Action (ID, DESCRIPTION, TYPE) VALUES (7, 'Partial Refund', 'S');
INSERT INTO Action (ID, DESCRIPTION, TYPE) VALUES (8, 'Supplier Bill', 'S');
INSERT INTO Action (ID, DESCRIPTION, TYPE) VALUES (11, 'Ticket Delivered', 'S');
