# Programs of the module. Included from the top-level CMakeLists when the screens are built.

# Builds the demonstration database (no screens: only the non-visual library).
add_executable(crear_base_demo app/main_crear_demo.cpp)
target_link_libraries(crear_base_demo PRIVATE rma_nucleo)
