# The book's blocks are build inputs; a faulty one must stop the build with
# the validator's message rather than end up in the program. The target
# book_data_checked runs blockcheck on BOOK_WORDINDEX and BOOK_CONTENTS on
# every build, whatever the files' times say (a block copied in with an old
# time is checked all the same), and the resources embed the copies it
# writes of the bytes it checked: BOOK_WORDINDEX_CHECKED and
# BOOK_CONTENTS_CHECKED, rewritten only when their content changes, so that
# the resources are rebuilt exactly then. A cross build cannot run its own
# programs, so there the check is built for the build machine as a separate
# project.
include_guard(GLOBAL)

foreach(input BOOK_WORDINDEX BOOK_CONTENTS BOOK_CAPTION)
  if(IS_DIRECTORY "${${input}}")
    message(FATAL_ERROR "${input} names a directory (${${input}}); it must name a file")
  endif()
endforeach()

set(BOOK_DATA_CHECKED_DIR ${CMAKE_BINARY_DIR}/book-data)
set(BOOK_WORDINDEX_CHECKED ${BOOK_DATA_CHECKED_DIR}/wordindex.bin)
set(BOOK_CONTENTS_CHECKED ${BOOK_DATA_CHECKED_DIR}/contents.bin)
file(MAKE_DIRECTORY ${BOOK_DATA_CHECKED_DIR})

if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  set(BOOKSEARCH_HOST_CXX "c++" CACHE STRING "C++ compiler of the build machine, for build-time tools")
  set(host_dir ${CMAKE_BINARY_DIR}/host-tools)
  set(book_checker ${host_dir}/blockcheck/blockcheck${CMAKE_HOST_EXECUTABLE_SUFFIX})
  # No toolchain file is passed on: the project builds for the build machine.
  ExternalProject_Add(host_blockcheck
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/tools/host
    BINARY_DIR ${host_dir}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${BOOKSEARCH_HOST_CXX}
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${host_dir} --target blockcheck
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${book_checker})
  set(book_checker_target host_blockcheck)
else()
  set(book_checker $<TARGET_FILE:blockcheck>)
  set(book_checker_target blockcheck)
endif()

add_custom_target(book_data_checked ALL
  COMMAND ${book_checker} --wordindex ${BOOK_WORDINDEX} --contents ${BOOK_CONTENTS}
          --copy-to ${BOOK_DATA_CHECKED_DIR}
  BYPRODUCTS ${BOOK_WORDINDEX_CHECKED} ${BOOK_CONTENTS_CHECKED}
  COMMENT "Checking the book's word index and contents blocks"
  VERBATIM)
add_dependencies(book_data_checked ${book_checker_target})
