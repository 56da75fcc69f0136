# The connector drag benchmark: one drag step with K attached connectors.
find_package(benchmark REQUIRED)
add_executable(connector_drag_bench ${CMAKE_CURRENT_LIST_DIR}/connector_drag_bench.cpp)
target_link_libraries(connector_drag_bench PRIVATE mycad benchmark::benchmark mycad_warnings)
