# One brief pass of the window benchmark (bench/window/window_bench.py) under
# Wine on the program's book, with the terms window_bench_terms chooses for
# it, so that the benchmark cannot stop working unseen. Its figures are not
# judged here: a run whose only faults are missed targets (its "MISSED:"
# lines) passes; a typing fault ("FAILED"), an error or any other exit fails.
#   cmake -DTERMS=window_bench_terms -DWORDINDEX=W -DCONTENTS=C -DRUN=wine-run.sh
#         -DPYTHON3=python3 -DBENCH=window_bench.py -DEXE=booksearch.exe -DPROBE=probe.exe
#         -DFLOOR=window_floor.exe -DCAPTION=caption.txt -DOUT=dir -P window_once.cmake
execute_process(COMMAND ${TERMS} ${WORDINDEX} ${CONTENTS} OUTPUT_FILE ${OUT}/window_terms.json
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "window_bench_terms failed (${rc})")
endif()
# A screen tall enough for the floor program's window below the program's.
set(ENV{WINE_RUN_SCREEN} 1280x1800x24)
execute_process(COMMAND ${RUN} --exec ${PYTHON3} ${BENCH} --book once --exe ${EXE} --probe ${PROBE}
                        --floor ${FLOOR} --caption ${CAPTION} --terms ${OUT}/window_terms.json
                        --work ${OUT}/window-once --reps 1 --typing-runs 1
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
message("${out}${err}")
if(rc EQUAL 0)
  return()
endif()
if(rc EQUAL 1 AND out MATCHES "\nMISSED: " AND NOT out MATCHES "FAILED"
   AND NOT err MATCHES "Traceback")
  message(STATUS "targets missed in a one-repetition run: not judged here")
  return()
endif()
message(FATAL_ERROR "the window benchmark failed (${rc})")
