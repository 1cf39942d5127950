# The programs the build itself runs on the build machine: blockcheck, which
# book_resources() (cmake/BookResources.cmake) runs on every build to check a
# book's blocks; test_inputs, the writer of the dialog tests' fixture book;
# and expect, which gives the end-to-end tests their expected lines. Defines
# book_checker, test_inputs and BOOKSEARCH_HOST_EXPECT with the targets that
# build them; a cross build also BOOKSEARCH_HOST_BENCH_TERMS, the terms of
# the window benchmark's run under Wine. A cross build cannot run its own programs, so there they are
# built for the build machine as a separate project.
include_guard(GLOBAL)

if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  set(BOOKSEARCH_HOST_CXX "c++" CACHE STRING "C++ compiler of the build machine, for build-time tools")
  set(host_dir ${CMAKE_BINARY_DIR}/host-tools)
  set(book_checker ${host_dir}/blockcheck/blockcheck${CMAKE_HOST_EXECUTABLE_SUFFIX})
  # The end-to-end test's expectations come from the same build.
  set(BOOKSEARCH_HOST_EXPECT ${host_dir}/support/expect${CMAKE_HOST_EXECUTABLE_SUFFIX})
  set(test_inputs ${host_dir}/support/test_inputs${CMAKE_HOST_EXECUTABLE_SUFFIX})
  # The terms the window benchmark types, for its brief run among the tests.
  set(BOOKSEARCH_HOST_BENCH_TERMS ${host_dir}/window_bench_terms${CMAKE_HOST_EXECUTABLE_SUFFIX})
  # No toolchain file is passed on: the project builds for the build machine.
  ExternalProject_Add(host_blockcheck
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/tools/host
    BINARY_DIR ${host_dir}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${BOOKSEARCH_HOST_CXX}
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${host_dir} --target blockcheck expect test_inputs
                  window_bench_terms
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${book_checker} ${BOOKSEARCH_HOST_EXPECT} ${test_inputs}
                     ${BOOKSEARCH_HOST_BENCH_TERMS})
  set(book_checker_target host_blockcheck)
  set(test_inputs_target host_blockcheck)
else()
  set(book_checker $<TARGET_FILE:blockcheck>)
  set(book_checker_target blockcheck)
  set(test_inputs $<TARGET_FILE:test_inputs>)
  set(test_inputs_target test_inputs)
endif()
