# The list grid of the maintenance screens over 100,000 rows: time to the first rows shown,
# time to the last row, peak memory.
if(TARGET rma_pantallas)
    add_executable(bench_rejilla ${CMAKE_CURRENT_LIST_DIR}/bench_rejilla.cpp)
    target_link_libraries(bench_rejilla PRIVATE rma_pantallas)
endif()
