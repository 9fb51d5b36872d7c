-- The register's row kind takes the voids' 'VTKT'. PostgreSQL keeps a column under a view at its
-- type, so the views over the register go while it widens and come back as they stand.
DROP VIEW IF EXISTS BSPStmt;
DROP VIEW IF EXISTS QAgentBillingAnalysis;
DROP VIEW IF EXISTS BSPTrial;
ALTER TABLE QBSP200 ALTER COLUMN TTYPE TYPE VARCHAR(4);
CREATE VIEW BSPStmt AS
SELECT r.INVNO AS INVNO, b.IDATE AS IDATE, r.IATANO AS IATANO, r.TKTDTE AS TKTDTE,
       r.TKTNO AS TKTNO, r.FOLDER AS FOLDER, r.PASSNAME AS PASSNAME, r.FARE AS FARE, r.TAX AS TAX,
       r.COMM AS COMM, r.PO AS PO, r.PAYB AS PAYB, r.TYPE AS TYPE,
       CASE WHEN r.SELC = 'R' THEN 'R' WHEN r.SELC = 'H' THEN 'H'
            WHEN COALESCE(r.INVNO, 0) = 0 THEN 'S' ELSE 'N' END AS SELC
FROM QBSP200 r LEFT JOIN QBSP100 b ON b.INVNO = r.INVNO;

CREATE VIEW QAgentBillingAnalysis AS
SELECT r.INVNO AS INVNO, b.IDATE AS IDATE, r.IATANO AS IATANO, r.TKTDTE AS TICKDATE,
       r.TKTNO AS TICKETNO, r.FOLDER AS FOLDER, r.PASSNAME AS PASSNAME, a.AIRID AS AIRID,
       a.AIRNAME AS AIRNAME, r.FARE AS FARE, r.TAX AS TAX, r.COMM AS COMM, r.PAYB AS PAYB,
       r.TTYPE AS TTYPE,
       CASE WHEN r.SELC = 'R' THEN 'R' WHEN r.SELC = 'H' THEN 'H'
            WHEN COALESCE(r.INVNO, 0) = 0 THEN 'S' ELSE 'N' END AS SELC
FROM QBSP200 r LEFT JOIN QBSP100 b ON b.INVNO = r.INVNO
     LEFT JOIN AirwaysMaster a ON a.AIRWAYSCODE = r.VairlineAIRWAYSCODE;

-- The BSP report: the register's tickets (STATUS 'T'), the lines typed on a bill (STATUS 'A',
-- listed whatever their date) and the bills' extra nominal lines (STATUS 'M', always listed);
-- SO1 orders tickets and typed lines before the nominal lines.
CREATE VIEW BSPTrial AS
SELECT r.INVNO AS INVNO, b.IDATE AS IDATE, r.IATANO AS IATANO, r.TKTDTE AS TKTDTE,
       r.TKTNO AS TICKETNO, r.PASSNAME AS DESCRIPTION, r.FARE AS FARE, r.TAX AS TAX,
       r.COMM AS COMM, r.PAYB AS AMOUNT,
       CASE WHEN r.TYPE = 'Other' THEN 'A' ELSE 'T' END AS STATUS,
       CASE WHEN r.SELC = 'R' THEN 'R' WHEN r.SELC = 'H' THEN 'H'
            WHEN COALESCE(r.INVNO, 0) = 0 THEN 'S' ELSE 'N' END AS SELC,
       1 AS SO1
FROM QBSP200 r LEFT JOIN QBSP100 b ON b.INVNO = r.INVNO
UNION ALL
SELECT m.INVNO, b.IDATE, b.IATANO, NULL, '', COALESCE(m.NARRATION, m.NANAME), 0, 0, 0,
       m.DRAMT - m.CRAMT, 'M', b.SELC, 2
FROM QBSP201 m LEFT JOIN QBSP100 b ON b.INVNO = m.INVNO;
