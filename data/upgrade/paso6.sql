/*
  Upgrade step 6 of the RMA module (version 1432129, "Permisos RMA DIC 2026").
  Conventions: see paso0.sql.

  Steps 4 and 5 create or replace the module's stored procedures as the
  administrator. On a database where a procedure did not exist before, only
  the administrator could run it, and every clerk's reception, solution or
  supplier RMA failed with "no permission for EXECUTE access". The module's
  users get the same rights on them as on the module's tables.
*/
SET TERM ^ ;

GRANT EXECUTE ON PROCEDURE PRINSERTARLINEARMACLIENTE TO PUBLIC;^

GRANT EXECUTE ON PROCEDURE PRINSERTARRMACLIENTE TO PUBLIC;^

GRANT EXECUTE ON PROCEDURE PRINSERTARMOVENTRADARMAPRO TO PUBLIC;^

GRANT EXECUTE ON PROCEDURE PRRMACLIENTEPESOALBARAN_AUX TO PUBLIC;^
