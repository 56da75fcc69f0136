# The connector drag benchmark: include() this file from the benchmarks' CMakeLists.
find_package(benchmark REQUIRED)
add_executable(connector_drag_bench ${CMAKE_CURRENT_LIST_DIR}/connector_drag_bench.cpp)
target_link_libraries(connector_drag_bench PRIVATE mycad benchmark::benchmark mycad_warnings)
