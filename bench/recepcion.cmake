# The multiple reception of 5,000 serialised customer RMA lines on the demo database at scale 10
# (embedded engine, and a server when the test server's variables are set), and the choice of a
# scanned serial number among 1,000,000.
add_executable(bench_recepcion ${CMAKE_CURRENT_LIST_DIR}/bench_recepcion.cpp)
target_link_libraries(bench_recepcion PRIVATE rma_nucleo)
add_executable(bench_serie_escaneo ${CMAKE_CURRENT_LIST_DIR}/bench_serie_escaneo.cpp)
target_link_libraries(bench_serie_escaneo PRIVATE rma_nucleo)
