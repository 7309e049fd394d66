# One credit solution of a customer RMA line with its credit delivery note, on the demo database
# at scale 10 (embedded engine).
add_executable(bench_solucion ${CMAKE_CURRENT_LIST_DIR}/bench_solucion.cpp)
target_link_libraries(bench_solucion PRIVATE rma_nucleo)
