# One brief pass of the page benchmark (web/bench/page_bench.mjs) on a book,
# with the terms window_bench_terms chooses for it, so that the benchmark
# cannot stop working unseen; its figures are not judged here.
#   cmake -DTERMS=window_bench_terms -DWORDINDEX=W -DCONTENTS=C -DPAGE=booksearch.html
#         -DNODE=node -DBENCH=page_bench.mjs -DOUT=dir -P page_once.cmake
execute_process(COMMAND ${TERMS} ${WORDINDEX} ${CONTENTS} OUTPUT_FILE ${OUT}/page_terms.json
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "window_bench_terms failed (${rc})")
endif()
execute_process(COMMAND ${NODE} ${BENCH} --book once --page ${PAGE} --terms ${OUT}/page_terms.json
                        --reps 1 --opens 1 --smoke
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the page benchmark failed (${rc})")
endif()
