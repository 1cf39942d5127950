# The benchmarks' books (bench_books) and the terms the window benchmark
# types into the program (window_bench_terms): part of the native build's
# benchmarks and, for the window benchmark's run under Wine in a cross
# build, of the host tools (tools/host).
add_library(bench_books STATIC ${CMAKE_CURRENT_LIST_DIR}/bench_books.cpp)
target_include_directories(bench_books PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(bench_books PUBLIC engine engine_reset blocks synthbook)

add_executable(window_bench_terms ${CMAKE_CURRENT_LIST_DIR}/window/terms.cpp)
target_link_libraries(window_bench_terms PRIVATE bench_books test_texts)
