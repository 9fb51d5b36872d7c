-- Tarvik company database seed rows: the general booking classes (Null AIRID), named for every airline
-- that has no row of its own for the class.
INSERT INTO FLIGHTCLASS (AIRID, CLASTYP, CLASDESC) VALUES (NULL, 'F', 'First');
INSERT INTO FLIGHTCLASS (AIRID, CLASTYP, CLASDESC) VALUES (NULL, 'C', 'Business');
INSERT INTO FLIGHTCLASS (AIRID, CLASTYP, CLASDESC) VALUES (NULL, 'J', 'Business');
INSERT INTO FLIGHTCLASS (AIRID, CLASTYP, CLASDESC) VALUES (NULL, 'W', 'Premium Economy');
INSERT INTO FLIGHTCLASS (AIRID, CLASTYP, CLASDESC) VALUES (NULL, 'Y', 'Economy');
