# The statements of the module's database upgrade travel inside the program, one script per
# step; the table of steps (version numbers, names, log files) is in app/ActualizacionBD.cpp.
qt_add_resources(rma_app "actualizacion" PREFIX "/actualizacion"
    BASE ${CMAKE_SOURCE_DIR}/data/upgrade
    FILES
        ${CMAKE_SOURCE_DIR}/data/upgrade/paso0.sql
        ${CMAKE_SOURCE_DIR}/data/upgrade/paso1.sql
        ${CMAKE_SOURCE_DIR}/data/upgrade/paso2.sql
        ${CMAKE_SOURCE_DIR}/data/upgrade/paso3.sql
        ${CMAKE_SOURCE_DIR}/data/upgrade/paso4.sql
        ${CMAKE_SOURCE_DIR}/data/upgrade/paso5.sql
        ${CMAKE_SOURCE_DIR}/data/upgrade/paso6.sql
        ${CMAKE_SOURCE_DIR}/data/upgrade/paso7.sql
        ${CMAKE_SOURCE_DIR}/data/upgrade/paso8.sql
)
