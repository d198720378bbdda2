# One short fuzz run for CTest: cmake -DFUZZER=... -DSCRATCH=... -DCORPUS=dir[;dir...] -DDICT=file
# -DMAX_LEN=n -DRUNS=n -P RunFuzzer.cmake. The first corpus folder libFuzzer is given is where it
# writes new units, so that is a fresh scratch folder; the checked-in seeds are only read.
# Fails when the target finds anything (crash, sanitizer report, leak, broken property, time-out).

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/new ${SCRATCH}/artifacts)
set(options -runs=${RUNS} -max_len=${MAX_LEN} -seed=1 -timeout=60 -print_final_stats=1
            -artifact_prefix=${SCRATCH}/artifacts/)
if(DICT)
  list(APPEND options -dict=${DICT})
endif()
execute_process(COMMAND ${FUZZER} ${options} ${SCRATCH}/new ${CORPUS} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${FUZZER} found a fault (exit ${status}); the input is in ${SCRATCH}/artifacts")
endif()
