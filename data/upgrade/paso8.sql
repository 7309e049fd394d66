/*
  Upgrade step 8 of the RMA module (version 1432131, "Indices RMA DIC 2026").
  Conventions: see paso0.sql.

  A run that credits many lines adds lines to one internal RMA and to one
  credit note, and the suite's procedures number each new line after the
  highest one so far (MAX over the document's lines). Without an index that
  reads the highest line directly, each line costs more than the one before.
  An index that already exists makes its statement fail, and the step goes on.
*/
SET TERM ^ ;

CREATE DESCENDING INDEX IX_RMA_LINEASRMACLI_CABLINEA ON LINEASRMACLIENTES (CABRMA, LINEA);^

CREATE DESCENDING INDEX IX_RMA_LINALBVENTA_NUMLINEA ON LINEASALBARANVENTA (ALBARANVENTA, NUMEROLINEA);^
