# The standard templates travel inside the program, in the template text format; the upgrade
# installs them (informes/PlantillasEstandar.cpp names each one).
qt_add_resources(rma_informes "plantillas_estandar" PREFIX "/plantillas"
    BASE ${CMAKE_SOURCE_DIR}/informes/plantillas
    FILES
        ${CMAKE_SOURCE_DIR}/informes/plantillas/formularios/4500_QRCartasRMAProveedoresEG.qr2
        ${CMAKE_SOURCE_DIR}/informes/plantillas/formularios/4700_QRAdjudicacionRMA.QR2
        ${CMAKE_SOURCE_DIR}/informes/plantillas/listados/4600_QRHistoricoSeriesRMA.QR2
        ${CMAKE_SOURCE_DIR}/informes/plantillas/listados/4650_QRHistoricoSeriesRMA.QR2
        ${CMAKE_SOURCE_DIR}/informes/plantillas/listados/4651_QRListadoEntregas_SAT_RMA_Clientes.QR2
        ${CMAKE_SOURCE_DIR}/informes/plantillas/listados/4652_cListadoHistorial_RMA_Clientes.QR2
        ${CMAKE_SOURCE_DIR}/informes/plantillas/listados/4700_QREstadoArticulosRMA.QR2
        ${CMAKE_SOURCE_DIR}/informes/plantillas/listados/4701_QRListadoTotalArticuloRMA_Ventas.QR2
)
