-- Module tree: the rights the financial reports hub asks for, under "11" Financials, with the
-- folder nodes they need (captions as the hub's tree shows them).
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.01', 'Query Reports', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.01.01', 'Final A/C', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.01.01.01', 'Trial Balance', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.01.01.01.01', 'Opening Trial', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.01.01.01.02', 'Closing Trial', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.01.01.02', 'Profit & Loss A/c', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.01.01.03', 'Balance Sheet', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.01.02', 'Account Books', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.01.02.01', 'Cash Book', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.01.02.01.01', 'Cash Book Summary', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.01.02.01.02', 'Cash Book Descriptive', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.01.02.02', 'Ledger', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.01.02.03', 'Customer Ledger', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.01.02.04', 'Supplier Ledger', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.01.02.05', 'Schedule', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.01.02.06', 'Nominal Journal', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.01.02.07', 'Journal Report', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.01.02.08', 'Receipt And Payments', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.01.02.09', 'Day Book', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.01.03', 'General', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.01.03.01', 'Statement', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.01.03.02', 'List of A/C', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.02', 'Print Reports', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.02.01', 'Print Trial Balance', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.02.01.02', 'Print Closing Trial', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.02.01.03', 'Print Closing Trial (Instant)', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.02.02', 'Print Account Books', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.02.02.01', 'Print Ledger', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.02.02.02', 'Print Customer Ledger', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.02.02.03', 'Print Supplier Ledger', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.02.02.04', 'Print Journal Report', '', '', '');
-- The instant trial balance: its save replaces the company's saved set.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11.03', 'Instant Trial Balance', '', 'FEntryTrialBalance', '');
