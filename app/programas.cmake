# Programs of the module. Included from the top-level CMakeLists when the screens are built.
