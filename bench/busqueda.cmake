# Lookup searches on 1,000,000 serial numbers: search without a window and the search window's
# first page of a contains-search.
add_executable(bench_busqueda ${CMAKE_CURRENT_SOURCE_DIR}/bench_busqueda.cpp)
target_link_libraries(bench_busqueda PRIVATE rma_nucleo)
