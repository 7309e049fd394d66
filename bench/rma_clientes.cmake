# Customer RMAs through the data module with all its rules, and the browse list of 200,000
# headers, on the demo database at scale 10.
add_executable(bench_rma_clientes bench_rma_clientes.cpp)
target_link_libraries(bench_rma_clientes PRIVATE rma_nucleo)
