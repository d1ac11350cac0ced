# Builds the fixture project from scratch: the library that names the layer
# it calls links; the library and the plug-in that call it unnamed do not.
file(REMOVE_RECURSE ${WORK})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${FIXTURE} -B ${WORK} -G Ninja -DCMAKE_CXX_COMPILER=${CXX}
          -DPAV_CMAKE_DIR=${PAV_CMAKE_DIR} -DPAV_SANITIZE=${PAV_SANITIZE}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the fixture project did not configure:\n${output}")
endif()

function(build target)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK} --target ${target}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(status ${status} PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
endfunction()

build(NamesLower)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "a library that names the layer it calls failed to link:\n${output}")
endif()

foreach(target UsesUnnamed PluginUsesUnnamed)
  build(${target})
  if(status EQUAL 0)
    message(FATAL_ERROR "${target} calls a layer it does not name, yet it linked")
  endif()
  if(NOT output MATCHES "undefined reference to .lower_answer")
    message(FATAL_ERROR "${target} failed for another reason than the unnamed layer:\n${output}")
  endif()
endforeach()

# The same project with a shared library that has no export macro does not configure.
file(REMOVE_RECURSE ${WORK}-no-macro)
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${FIXTURE} -B ${WORK}-no-macro -G Ninja -DCMAKE_CXX_COMPILER=${CXX}
          -DPAV_CMAKE_DIR=${PAV_CMAKE_DIR} -DPAV_SANITIZE=${PAV_SANITIZE} -DWITHOUT_EXPORT_MACRO=ON
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "a shared library without its export macro configured")
endif()
if(NOT output MATCHES "shared libraries without their export macro: NoExportMacro\\.")
  message(FATAL_ERROR "the configuring stopped for another reason than the missing export macro:\n${output}")
endif()
