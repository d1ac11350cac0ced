# The file types as the desktop sees them: a MIME database is built with
# update-mime-database from the shipped XML beside the desktop's own types
# (shared-mime-info's, which name "*.mdb" an Access file), and gio, the
# desktop's reader of that database, is asked for the type of each sample.
#   cmake -DXML=<pavimo.xml> -DSCRATCH=<folder> -DSAMPLES="<file>=<type>|..." -P MimeTypes.cmake
# A sample named without a folder is made under SCRATCH with a few binary
# bytes (its name is all that counts); "access:<name>" makes an Access file's
# head.
foreach(tool update-mime-database gio)
  find_program(found_${tool} ${tool})
  if(NOT found_${tool})
    message(FATAL_ERROR "${tool} is missing (scripts/install-deps installs it)")
  endif()
endforeach()
set(desktop_types /usr/share/mime/packages/freedesktop.org.xml)
if(NOT EXISTS ${desktop_types})
  message(FATAL_ERROR "${desktop_types} is missing (shared-mime-info)")
endif()

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/share/mime/packages ${SCRATCH}/home ${SCRATCH}/samples)
file(COPY ${XML} ${desktop_types} DESTINATION ${SCRATCH}/share/mime/packages)
execute_process(COMMAND ${found_update-mime-database} ${SCRATCH}/share/mime
                RESULT_VARIABLE built ERROR_VARIABLE said)
if(NOT built EQUAL 0 OR said MATCHES "[Ee]rror|[Ww]arning")
  message(FATAL_ERROR "update-mime-database refused the types: ${said}")
endif()

set(wrong 0)
string(REPLACE "|" ";" samples "${SAMPLES}")
foreach(sample IN LISTS samples)
  string(REGEX MATCH "^(.*)=([^=]*)$" ignored "${sample}")
  set(file ${CMAKE_MATCH_1})
  set(expected ${CMAKE_MATCH_2})
  if(file MATCHES "^access:(.*)$")
    set(file ${SCRATCH}/samples/${CMAKE_MATCH_1})
    execute_process(COMMAND printf "\\000\\001\\000\\000Standard Jet DB\\000" OUTPUT_FILE ${file})
  elseif(NOT IS_ABSOLUTE ${file})
    set(file ${SCRATCH}/samples/${file})
    execute_process(COMMAND printf "\\001\\002\\003\\004\\000" OUTPUT_FILE ${file})
  elseif(NOT EXISTS ${file})
    message(SEND_ERROR "the sample ${file} is missing")
    math(EXPR wrong "${wrong} + 1")
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${SCRATCH}/home XDG_DATA_DIRS=${SCRATCH}/share
                          ${found_gio} info -a standard::content-type ${file}
                  OUTPUT_VARIABLE told ERROR_QUIET)
  string(REGEX MATCH "standard::content-type: ([^\n]*)" ignored "${told}")
  if(NOT CMAKE_MATCH_1 STREQUAL expected)
    message(SEND_ERROR "${file}: ${CMAKE_MATCH_1}, not ${expected}")
    math(EXPR wrong "${wrong} + 1")
  else()
    message(STATUS "${file}: ${expected}")
  endif()
endforeach()
if(wrong GREATER 0)
  message(FATAL_ERROR "${wrong} of the samples have the wrong type")
endif()
