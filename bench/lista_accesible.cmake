# The customer RMA list tab's first display on the demo database, with and without the
# desktop's accessibility bridge (runs itself under xvfb-run and dbus-run-session).
find_package(Qt6 COMPONENTS DBus QUIET)
if(TARGET rma_pantallas AND TARGET Qt6::DBus)
    add_executable(bench_lista_accesible ${CMAKE_CURRENT_LIST_DIR}/bench_lista_accesible.cpp)
    target_link_libraries(bench_lista_accesible PRIVATE rma_pantallas rma_nucleo Qt6::DBus)
endif()
