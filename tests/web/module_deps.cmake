# The page's module follows the engine: every engine source and header, and
# the code page table it shares with the tools, is an input its own build
# records, so that a change to any of them rebuilds the module.
#   cmake -DNINJA=ninja -DMODULE_DIR=build/web/wasm -DSOURCE=. -P module_deps.cmake
execute_process(COMMAND ${NINJA} -C ${MODULE_DIR} -t deps OUTPUT_VARIABLE deps RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ninja -t deps failed in ${MODULE_DIR} (${rc})")
endif()
file(GLOB inputs ${SOURCE}/engine/*.h ${SOURCE}/engine/*.cpp)
list(APPEND inputs ${SOURCE}/web/page.cpp ${SOURCE}/tools/blocks/cp1252_high.h)
set(missing "")
foreach(input IN LISTS inputs)
  file(REAL_PATH ${input} input)
  string(FIND "${deps}" "    ${input}\n" at)
  if(at EQUAL -1)
    list(APPEND missing ${input})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "the page's module does not follow: ${missing}")
endif()
list(LENGTH inputs n)
message(STATUS "the page's module follows its ${n} inputs")
