# Programs of the module. Included from the top-level CMakeLists when the screens are built.

# Builds the demonstration database (no screens: only the non-visual library).
add_executable(crear_base_demo herramientas/demo/main_crear_demo.cpp)
target_link_libraries(crear_base_demo PRIVATE rma_nucleo)

# The module itself, as the suite starts it.
add_executable(ModuloRMA app/main.cpp)
target_link_libraries(ModuloRMA PRIVATE rma_pantallas)
target_compile_definitions(ModuloRMA PRIVATE RMA_VERSION_FICHERO="${PROJECT_VERSION}")
# Help pages and release notes live next to the executable.
add_custom_target(ModuloRMA_ficheros ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/app/Ayuda
            $<TARGET_FILE_DIR:ModuloRMA>/Ayuda
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/app/NotasIniciales.txt
            $<TARGET_FILE_DIR:ModuloRMA>/NotasIniciales.txt
    COMMENT "Páginas de ayuda y notas de la versión junto al ejecutable")
add_dependencies(ModuloRMA ModuloRMA_ficheros)
