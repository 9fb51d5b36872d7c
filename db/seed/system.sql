-- Tarvik system database seed rows.
-- No user is seeded: the set-up companion creates the administrator user with a hashed password and gives it role 1.

-- Interface languages: EN is the default.
INSERT INTO Languages (LID, LNAME) VALUES ('EN', 'English');

-- Message catalogue: no core text is named by MessageId; the subsystems that show catalogue
-- messages (6, 7, 8, 10) add their rows in their own seed files.

-- Administrator role: a privilege on "00" passes every rights check.
INSERT INTO ROLES (RID, Role) VALUES (1, 'Administrator');
INSERT INTO PRIVILEGESS (RID, MID, PROP) VALUES (1, '00', 'All');

-- Module tree: the root "00" and the ModuleIds the core passes to CheckUserRights,
-- with the parent nodes they need ("01.15", "06", "13": captions chosen here).
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('00', 'All Modules', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01', 'Travel', '', 'FInvTravel', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01.01', 'Folder', '', 'FFolder', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01.11', 'Travel Reports', '', 'FInvTravelRPt', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01.15', 'Travel Settings', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01.15.02', 'Action Types', '', 'FAction', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01.15.02.01', 'Save Action Type', 'BtnSave', 'FAction', '');
-- Travel reference masters: airlines, city codes, insurance products and projects.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01.06', 'Insurance', '', 'FInsurance', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01.06.01', 'Insurance Product', '', 'FInsurance', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01.06.01.01', 'Save Insurance Product', 'BtnSave', 'FInsurance', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01.07', 'City Codes', '', 'FCity', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01.07.01', 'City Code', '', 'FCity', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01.07.01.01', 'Save City Code', 'BtnSave', 'FCity', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01.08', 'Airways', '', 'FAirways', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01.08.01', 'Airline', '', 'FAirways', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01.08.01.01', 'Save Airline', 'BtnSave', 'FAirways', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01.15.03', 'Project Master', '', 'FProject', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01.15.03.01', 'New Project', 'BtnNew', 'FProject', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01.15.03.02', 'Edit Project', 'BtnEdit', 'FProject', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01.15.03.03', 'Save Project', 'BtnSave', 'FProject', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01.15.03.04', 'Delete Project', 'BtnDelete', 'FProject', '');
-- Travel parameters and staff commission schemes: their saves and the scheme delete.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01.15.04', 'Travel Parameter', '', 'FTrParameter', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01.15.05', 'Staff Commission Setup', '', 'FAgentCommission', '');
-- The air ticket stock register.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01.13', 'BSP', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01.13.01', 'Ticket Master', '', 'FTicketMaster', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01.13.01.01', 'New Ticket Range', 'BtnNew', 'FTicketMaster', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01.13.01.02', 'Edit Ticket Range', 'BtnEdit', 'FTicketMaster', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01.13.01.03', 'Save Ticket Range', 'BtnSave', 'FTicketMaster', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('01.13.01.04', 'Delete Ticket Range', 'BtnDelete', 'FTicketMaster', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('02', 'Customer', '', 'FList', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('03', 'Supplier', '', 'FList', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('04', 'Nominal', '', 'FList', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05', 'Bank', '', 'FList', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('06', 'Cash', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('06.01', 'Petty Cash', '', 'FPettyCash', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('07', 'Product', '', 'FInvOthers', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('08', 'Invoice', '', 'FInvoiceList', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('09', 'SOP', '', 'FInvList', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('10', 'POP', '', 'FInvList', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('11', 'Financials', '', 'FFinalAcc', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('12', 'MIS', '', 'FInventoryRpt', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('13', 'Administration', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('13.06', 'System Administration', '', '', '');
-- Rights that stand in for built-in user names (year end, developer panel, module tree changes by user 0).
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('13.07', 'Year Ending Process', '', 'FYearEnd', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('13.08', 'Module Tree Maintenance', '', 'FModules', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('13.09', 'Developer Workbench', '', 'FWorkshop', '');
-- Opens the clear-database form from the change-password dialog, with the user's own password.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('13.10', 'Clear Database', '', 'FClearDatabase', '');

-- Hotel rate contracts, and the folder opened from the hotel booking view.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '01.12', 'Folder View', '', 'FFolder', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.12');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '01.12.01', 'Open Folder', '', 'FFolder', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.12.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '01.14', 'Hotel', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.14');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '01.14.01', 'Rate Setup', '', 'FRoomRates', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.14.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '01.14.01.01', 'New Rate Contract', 'BtnNew', 'FRoomRates', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.14.01.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '01.14.01.02', 'Edit Rate Contract', 'BtnEdit', 'FRoomRates', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.14.01.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '01.14.01.03', 'Save Rate Contract', 'BtnSave', 'FRoomRates', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.14.01.03');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) SELECT '01.14.01.04', 'Delete Rate Contract', 'BtnDelete', 'FRoomRates', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.14.01.04');
-- Rights the travel and product explorers ask for.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '01.02', 'ATOL', '', 'FAtol', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '01.02.01', 'ATOL Return', '', 'FAtol', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.02.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '01.12', 'Folders', '', 'FFolder', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.12');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '01.12.01', 'Open Folder', '', 'FFolder', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.12.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '01.13.02', 'BSP Reconcile', '', 'FBSPReconcile', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.13.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '01.13.03', 'BSP Reconcilation Statement', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.13.03');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '01.13.04', 'Agent Billing Analysis', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.13.04');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '01.13.05', 'BSP Report', '', '', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.13.05');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '01.14', 'Hotel Rate Setup', '', 'FRoomRates', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.14');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '01.14.01', 'Hotel Rate Contract', '', 'FRoomRates', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.14.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '01.15.01', 'Payment Terms', '', 'FPayTerms', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.15.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '01.16', 'Travel Commission', '', 'FTravelCommission', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.16');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '07.01', 'New Product', '', 'FInvWizard', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '07.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '07.02', 'Product Record', '', 'FInvRecord', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '07.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '07.03', 'Price List', '', 'FRptStock', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '07.03');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '07.04', 'Stock Inwards', '', 'FStockTransfer', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '07.04');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '07.05', 'Stock Outwards', '', 'FStockTransfer', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '07.05');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '07.06', 'Product Boom', '', 'FRptStock', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '07.06');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '07.07', 'Inventory Reports', '', 'FInventoryRpt', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '07.07');

-- The account explorer's commands.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('02.01', 'New Customer', '', 'FMWizard', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('02.02', 'Customer Record', '', 'FRecord', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('02.02.02', 'Customer Activity', '', 'FRecord', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('02.03', 'Delete Customer', '', 'FList', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('02.05', 'Customer Aged Balance', '', 'FAgedBalance', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('03.01', 'New Supplier', '', 'FMWizard', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('03.02', 'Supplier Record', '', 'FRecord', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('03.02.02', 'Supplier Activity', '', 'FRecord', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('03.03', 'Delete Supplier', '', 'FList', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('04.01', 'New Nominal', '', 'FMWizard', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('04.02', 'Nominal Record', '', 'FNomRecord', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('04.02.02', 'Nominal Activity', '', 'FNomRecord', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('04.03', 'Delete Nominal', '', 'FList', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.01', 'New Bank', '', 'FMWizard', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.02', 'Bank Record', '', 'FRecord', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.02.02', 'Bank Activity', '', 'FRecord', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.03', 'Delete Bank', '', 'FList', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.05', 'Bank Transactions', '', 'FBank', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.05.01', 'Bank Payment', '', 'FBank', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.05.02', 'Bank Receipt', '', 'FBank', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.06', 'Bank Reconcile', '', 'FBankReconcile', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.07', 'Credit Cards', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.07.01', 'Credit Master', '', 'FCreditCard', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.07.02', 'Credit Card', '', 'FCard', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.07.03', 'Credit Card Reconciliation', '', 'FCreditRecon', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.08', 'Cheques', '', 'FChequePayinslip', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.08.01', 'Pay-in-Slip', '', 'FChequePayinslip', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('05.08.02', 'Cheque Register Report', '', 'FList', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('08.01', 'Sales Invoice', '', 'FSales', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('08.06', 'Returns', '', '', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('08.06.01', 'Sales Return', '', 'FSales', '');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex) VALUES ('08.06.03', 'Purchase Return', '', 'FPurch', '');
-- The record forms' rights to save a new party, nominal or bank account and a bank account's
-- changes, the ATOL save, the customer aged balance and the inventory explorers' reports.
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '02.02.01', 'New Customer Record', '', 'FRecord', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '02.02.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '03.02.01', 'New Supplier Record', '', 'FRecord', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '03.02.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '04.02.01', 'New Nominal Record', '', 'FNomRecord', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '04.02.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '05.02.01', 'New Bank Record', '', 'FRecord', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '05.02.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '05.03.01', 'New Bank Account', '', 'FRecord', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '05.03.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '05.03.02', 'Change Bank Account', '', 'FRecord', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '05.03.02');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '01.02.01.01', 'Save ATOL Return', '', 'FAtol', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '01.02.01.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '02.05.01', 'Show Customer Aged Balance', '', 'FAgedBalance', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '02.05.01');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '08.08', 'Inventory Reports', '', 'FInvoiceList', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '08.08');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '09.03', 'SOP Product Boom', '', 'FInvList', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '09.03');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '09.04', 'SOP Inventory Reports', '', 'FInvList', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '09.04');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '10.03', 'POP Product Boom', '', 'FInvList', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '10.03');
INSERT INTO MODULES (MID, MODU, CONT, OForm, ContIndex)
SELECT '10.04', 'POP Inventory Reports', '', 'FInvList', '' WHERE NOT EXISTS (SELECT 1 FROM MODULES WHERE MID = '10.04');
