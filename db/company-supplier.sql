-- BSP bills: one row per bill keyed in for reconciliation (not per year), SELC 'H' held or 'R'
-- reconciled. DIFFERENCE is 0 on a reconciled bill. STAMP moves on with every Hold, Save and
-- delete of held lines: a window that loaded the bill stores it only while it has the same.
CREATE TABLE IF NOT EXISTS QBSP100 (
    INVNO BIGINT NOT NULL PRIMARY KEY,
    IATANO VARCHAR(20),
    IDATE DATE,
    DATEFROM DATE,
    DATETO DATE,
    REPBAL NUMERIC(19,4) DEFAULT 0,
    ASSIGNED NUMERIC(19,4) DEFAULT 0,
    DIFFERENCE NUMERIC(19,4) DEFAULT 0,
    SELC VARCHAR(1),
    STAMP BIGINT DEFAULT 0
);
-- The extra nominal lines of a reconciled BSP bill; SLNO is the grid row the line stood on, so
-- rows without an account leave gaps.
CREATE TABLE IF NOT EXISTS QBSP201 (
    INVNO BIGINT NOT NULL,
    SLNO BIGINT NOT NULL,
    NANAME VARCHAR(100),
    NARRATION VARCHAR(255),
    DRAMT NUMERIC(19,4) DEFAULT 0,
    CRAMT NUMERIC(19,4) DEFAULT 0,
    NACCODE BIGINT,
    PRIMARY KEY (INVNO, SLNO)
);
-- The bill's listing reads a period of open register lines; its marks find a line by ticket and
-- folder.
CREATE INDEX IF NOT EXISTS QBSP200_INVNO_TKTDTE ON QBSP200 (INVNO, TKTDTE);
CREATE INDEX IF NOT EXISTS QBSP200_TKTNO_FOLDER ON QBSP200 (TKTNO, FOLDER);

-- Commission claims: one row per claim stored by Hold ('H') or Save ('R'), keyed by the claim's
-- document number within its year (the year counter TRCOMMVRNO); INVNO is unique among claims.
CREATE TABLE IF NOT EXISTS QTRCOM100 (
    DOCNO BIGINT NOT NULL,
    INVNO BIGINT NOT NULL,
    INVDATE DATE,
    DATEFROM DATE,
    DATETO DATE,
    PMCODEFROM BIGINT DEFAULT 0,
    PMCODETO BIGINT DEFAULT 0,
    NetAmt NUMERIC(19,4) DEFAULT 0,
    TaxNo BIGINT DEFAULT 0,
    TaxPer NUMERIC(19,4) DEFAULT 0,
    TaxAmt NUMERIC(19,4) DEFAULT 0,
    Total NUMERIC(19,4) DEFAULT 0,
    CUSTPRTYCODE BIGINT DEFAULT 0,
    REPBAL NUMERIC(19,4) DEFAULT 0,
    ASSIGNED NUMERIC(19,4) DEFAULT 0,
    BALANCE NUMERIC(19,4) DEFAULT 0,
    SELC VARCHAR(1),
    UID BIGINT DEFAULT 0,
    LUPDATE DATE,
    YEARID VARCHAR(4) NOT NULL,
    STAMP BIGINT DEFAULT 0,
    PRIMARY KEY (YEARID, DOCNO)
);
CREATE INDEX IF NOT EXISTS QTRCOM100_INVNO ON QTRCOM100 (INVNO);

-- The BSP reports' sources. A register line's state SELC: 'R' reconciled or 'H' held on a bill,
-- 'N' on a bill without its mark, 'S' on no bill yet (not invoiced by BSP).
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
