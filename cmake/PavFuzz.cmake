# A fuzz entry (a source defining LLVMFuzzerTestOneInput) and its test, which
# needs the fixture that writes CORPUS and is labelled "fuzz".
#   pav_fuzz_target(NAME [TEST test] SOURCES a.cpp LIBS x y CORPUS folder FIXTURE fixture [ARGS -max_len=...]
#                   [ENVIRONMENT VAR=value ...])
# With PAV_FUZZ (the "fuzz" preset, `make fuzz`) NAME is linked with libFuzzer,
# joins fuzz_targets and its test fuzzes briefly from CORPUS with ARGS (leaks
# are found by the check at the end of the run, not per input). In the
# other builds NAME replays each file of CORPUS once through the entry, under
# whatever sanitizers the build has. The test is named TEST, or else NAME.
function(pav_fuzz_target name)
  cmake_parse_arguments(F "" "TEST;CORPUS;FIXTURE" "SOURCES;LIBS;ARGS;ENVIRONMENT" ${ARGN})
  if(NOT F_TEST)
    set(F_TEST ${name})
  endif()
  if(PAV_FUZZ)
    add_executable(${name} ${F_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_targets ${name})
    # No leak scan per input: a target whose blocks are kept or freed across
    # inputs (pools, caches, delayed reuse) would have every input scanned the
    # whole heap. LeakSanitizer's check at the end of the run still fails it
    # for a leak of any input, the corpus replay's among them.
    add_test(NAME ${F_TEST} COMMAND ${name} -max_total_time=30 -detect_leaks=0 ${F_ARGS} ${F_CORPUS})
  else()
    add_executable(${name} ${F_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/FuzzReplayMain.cpp)
    add_test(NAME ${F_TEST} COMMAND ${name} ${F_CORPUS})
  endif()
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  set_tests_properties(${F_TEST} PROPERTIES FIXTURES_REQUIRED ${F_FIXTURE} LABELS fuzz TIMEOUT 300)
  if(F_ENVIRONMENT)
    set_tests_properties(${F_TEST} PROPERTIES ENVIRONMENT "${F_ENVIRONMENT}")
  endif()
endfunction()

# The corpus that fuzz targets read, made by the test NAME before they run:
# either a writer program built from SOURCES and LIBS and run with the CORPUS
# folder as its argument, or the SEEDS folder copied there. The test sets up
# FIXTURE and is labelled "fuzz"; with PAV_FUZZ the writer joins fuzz_targets.
#   pav_fuzz_corpus(NAME CORPUS folder FIXTURE fixture SOURCES a.cpp LIBS x y [ENVIRONMENT VAR=value ...])
#   pav_fuzz_corpus(NAME CORPUS folder FIXTURE fixture SEEDS folder)
function(pav_fuzz_corpus name)
  cmake_parse_arguments(C "" "CORPUS;FIXTURE;SEEDS" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  if(C_SEEDS)
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E copy_directory ${C_SEEDS} ${C_CORPUS})
  else()
    add_executable(${name} ${C_SOURCES})
    target_link_libraries(${name} PRIVATE ${C_LIBS})
    add_test(NAME ${name} COMMAND ${name} ${C_CORPUS})
    if(PAV_FUZZ)
      add_dependencies(fuzz_targets ${name})
    endif()
  endif()
  set_tests_properties(${name} PROPERTIES FIXTURES_SETUP ${C_FIXTURE} LABELS fuzz)
  if(C_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${C_ENVIRONMENT}")
  endif()
endfunction()
