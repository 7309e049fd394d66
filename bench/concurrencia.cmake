# Four clerks editing the same customer RMAs on a Firebird server (run by hand; needs the
# test server's variables, see the file's comment).
add_executable(bench_concurrencia ${CMAKE_CURRENT_LIST_DIR}/bench_concurrencia.cpp)
target_link_libraries(bench_concurrencia PRIVATE rma_nucleo)
