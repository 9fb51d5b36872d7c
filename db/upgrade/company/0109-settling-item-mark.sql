-- A cash document's settling item (a cash sale's receipt, a cash bill's payment) is keyed as the
-- cash voucher of the same number would be; a mark now tells it from the voucher's own items.
ALTER TABLE TACR ADD COLUMN IF NOT EXISTS SETTLING INTEGER NOT NULL DEFAULT 0;
ALTER TABLE TACP ADD COLUMN IF NOT EXISTS SETTLING INTEGER NOT NULL DEFAULT 0;
-- The stored settling items: a receipt or payment item that copies its document's own item
-- (same number, year, party, AGAINST and AYEARID; AVRTYPE naming the document), unless it is a
-- cash voucher's own item set against that document: then the voucher has a party line for the
-- party and an allocation row for the document.
UPDATE TACR SET SETTLING = 1
WHERE YEARID = '{Y}' AND VRTYPE IN (1, 2) AND AVRTYPE > 0 AND AVRTYPE <> VRTYPE
  AND EXISTS (SELECT 1 FROM TACR D WHERE D.VRTYPE = TACR.AVRTYPE AND D.VRNO = TACR.VRNO
              AND D.YEARID = TACR.YEARID AND D.PRTYCODE = TACR.PRTYCODE
              AND D.AGAINST = TACR.AGAINST
              AND COALESCE(D.AYEARID, '') = COALESCE(TACR.AYEARID, ''))
  AND NOT (EXISTS (SELECT 1 FROM QEL0023_{Y} P WHERE P.VRTYPE = TACR.VRTYPE
                   AND P.VRNO = TACR.VRNO AND P.PRTYCODE = TACR.PRTYCODE)
           AND EXISTS (SELECT 1 FROM QEL0024 A WHERE A.AGEVRTYPE = TACR.VRTYPE
                       AND A.AGEBNO = TACR.VRNO AND A.YEARID = TACR.YEARID
                       AND A.AGEAINST = TACR.AGAINST AND A.VRTYPE = TACR.AVRTYPE));
UPDATE TACP SET SETTLING = 1
WHERE YEARID = '{Y}' AND VRTYPE IN (1, 2) AND AVRTYPE > 0 AND AVRTYPE <> VRTYPE
  AND EXISTS (SELECT 1 FROM TACP D WHERE D.VRTYPE = TACP.AVRTYPE AND D.VRNO = TACP.VRNO
              AND D.YEARID = TACP.YEARID AND D.PRTYCODE = TACP.PRTYCODE
              AND D.AGAINST = TACP.AGAINST
              AND COALESCE(D.AYEARID, '') = COALESCE(TACP.AYEARID, ''))
  AND NOT (EXISTS (SELECT 1 FROM QEL0023_{Y} P WHERE P.VRTYPE = TACP.VRTYPE
                   AND P.VRNO = TACP.VRNO AND P.PRTYCODE = TACP.PRTYCODE)
           AND EXISTS (SELECT 1 FROM QEL0024 A WHERE A.AGEVRTYPE = TACP.VRTYPE
                       AND A.AGEBNO = TACP.VRNO AND A.YEARID = TACP.YEARID
                       AND A.AGEAINST = TACP.AGAINST AND A.VRTYPE = TACP.AVRTYPE));
