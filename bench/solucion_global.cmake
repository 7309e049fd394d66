# The global credit of a customer RMA of 1,000 lines in one run (one credit note, one internal
# RMA), with its progress window and its stop, on the demo database at scale 10 (embedded).
add_executable(bench_solucion_global ${CMAKE_CURRENT_LIST_DIR}/bench_solucion_global.cpp)
target_link_libraries(bench_solucion_global PRIVATE rma_nucleo)
