# The engine for the web page: clang's own wasm32 target with Debian's
# wasi-libc and wasm32 C++ headers, lld to link, llvm-ar for the archives
# (GNU ar writes no symbol index wasm-ld can read).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

find_program(BOOKSEARCH_WASM_CXX NAMES clang++-14 clang++)
find_program(BOOKSEARCH_WASM_AR NAMES llvm-ar-14 llvm-ar)
find_program(BOOKSEARCH_WASM_RANLIB NAMES llvm-ranlib-14 llvm-ranlib)
foreach(tool BOOKSEARCH_WASM_CXX BOOKSEARCH_WASM_AR BOOKSEARCH_WASM_RANLIB)
  if(NOT ${tool})
    message(FATAL_ERROR "${tool}: clang-14 or llvm-14 not found: the web page needs them; "
                        "run scripts/setup.sh")
  endif()
endforeach()
set(CMAKE_CXX_COMPILER ${BOOKSEARCH_WASM_CXX})
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_AR ${BOOKSEARCH_WASM_AR} CACHE FILEPATH "")
set(CMAKE_RANLIB ${BOOKSEARCH_WASM_RANLIB} CACHE FILEPATH "")
# The module has no start files and no entry; a check program could not link.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
