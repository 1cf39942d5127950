# The page's code page tables must be what the window's edit field gives
# under Wine: runs ansi_table.exe there and compares its output with the
# committed web/cp1252_tables.inc.
#   cmake -DRUN=wine-run.sh -DTOOL=ansi_table.exe -DTABLES=cp1252_tables.inc -DOUT=dir -P check_tables.cmake
execute_process(COMMAND ${RUN} ${TOOL} OUTPUT_VARIABLE written RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ansi_table.exe failed under Wine (${rc})")
endif()
string(REPLACE "\r" "" written "${written}")
file(READ ${TABLES} committed)
if(NOT written STREQUAL committed)
  file(WRITE ${OUT}/cp1252_tables.inc "${written}")
  message(FATAL_ERROR "Wine's field gives other tables than ${TABLES}: see ${OUT}/cp1252_tables.inc")
endif()
message(STATUS "the page's code page tables are Wine's")
