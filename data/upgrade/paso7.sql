/*
  Upgrade step 7 of the RMA module (version 1432130, "Plantillas RMA DIC 2026").
  Conventions: see paso0.sql.

  The standard report templates: every company gets, for each form and
  listing type the module prints, the standard template of that type when it
  has no template of the type with a definition. The definitions are texts
  of the program (informes/plantillas/), so the program writes those rows
  with their values after this script (informes/PlantillasEstandar.cpp); the
  script itself has nothing to run.
*/
SET TERM ^ ;
