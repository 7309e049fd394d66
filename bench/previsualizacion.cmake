# The preview window: the standard customer RMA sheet read, laid out and shown.
if(TARGET rma_pantallas)
    add_executable(bench_previsualizacion ${CMAKE_CURRENT_LIST_DIR}/bench_previsualizacion.cpp)
    target_link_libraries(bench_previsualizacion PRIVATE rma_pantallas)
endif()
