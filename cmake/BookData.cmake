# The book's blocks are build inputs; a faulty one must stop the build with
# the validator's message rather than end up in the program. The target
# book_data_checked runs blockcheck on BOOK_WORDINDEX and BOOK_CONTENTS
# whenever either changes. A cross build cannot run its own programs, so
# there the check is built for the build machine as a separate project.
include_guard(GLOBAL)

set(BOOK_DATA_STAMP ${CMAKE_BINARY_DIR}/book_data_checked.stamp)

if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  set(BOOKSEARCH_HOST_CXX "c++" CACHE STRING "C++ compiler of the build machine, for build-time tools")
  set(host_dir ${CMAKE_BINARY_DIR}/host-tools)
  set(book_checker ${host_dir}/blockcheck/blockcheck${CMAKE_HOST_EXECUTABLE_SUFFIX})
  # The end-to-end test's expectations come from the same build.
  set(BOOKSEARCH_HOST_EXPECT ${host_dir}/support/expect${CMAKE_HOST_EXECUTABLE_SUFFIX})
  # No toolchain file is passed on: the project builds for the build machine.
  ExternalProject_Add(host_blockcheck
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/tools/host
    BINARY_DIR ${host_dir}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${BOOKSEARCH_HOST_CXX}
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${host_dir} --target blockcheck expect
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${book_checker} ${BOOKSEARCH_HOST_EXPECT})
  set(book_checker_target host_blockcheck)
else()
  set(book_checker $<TARGET_FILE:blockcheck>)
  set(book_checker_target blockcheck)
endif()

add_custom_command(OUTPUT ${BOOK_DATA_STAMP}
  COMMAND ${book_checker} --wordindex ${BOOK_WORDINDEX} --contents ${BOOK_CONTENTS}
          --stamp ${BOOK_DATA_STAMP}
  DEPENDS ${BOOK_WORDINDEX} ${BOOK_CONTENTS} ${book_checker_target}
  COMMENT "Checking the book's word index and contents blocks"
  VERBATIM)
add_custom_target(book_data_checked ALL DEPENDS ${BOOK_DATA_STAMP})
