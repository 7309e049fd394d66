# Applying a text filter to the customer RMA list (200,000 lines) against the same statement
# run directly through the access layer.
add_executable(bench_filtro ${CMAKE_CURRENT_LIST_DIR}/bench_filtro.cpp)
target_link_libraries(bench_filtro PRIVATE rma_nucleo)
