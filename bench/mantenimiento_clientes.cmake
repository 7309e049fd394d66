# The customer RMA maintenance screen's list, record and navigation on 200,000 RMAs of
# 600,000 lines, on the demo database at scale 10.
add_executable(bench_mantenimiento_clientes bench_mantenimiento_clientes.cpp)
target_link_libraries(bench_mantenimiento_clientes PRIVATE rma_pantallas rma_nucleo)
