# The report engine: a 100-page listing to PDF and a one-page form to a preview image.
add_executable(bench_informes ${CMAKE_CURRENT_LIST_DIR}/bench_informes.cpp)
target_link_libraries(bench_informes PRIVATE rma_nucleo)
