# Helpers that give every deliverable its name and place.

# A library or plug-in names every library it uses: the linker refuses one
# with a symbol that nothing it links defines, so a layer used but not named
# fails its own link instead of resolving by chance in the program that
# loads it. (clang leaves the sanitizers' runtime out of shared objects and
# expects the program to bring it, so its sanitizer builds cannot check this.)
function(pav_links_complete name)
  if(NOT (PAV_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
    target_link_options(${name} PRIVATE "LINKER:--no-undefined")
  endif()
endfunction()

# A library that others link against: SHARED, file named exactly NAME.so so
# that LoadLibrary("NAME.dll") finds it in the program folder too. Its symbols
# are hidden from the start: it exports only what it marks with its export
# macro (pav_library_exports), which every such library has (pav_check_exports
# stops the configuring of one without).
function(pav_shared_library name)
  add_library(${name} SHARED ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name}
                        C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  pav_links_complete(${name})
  set_property(GLOBAL APPEND PROPERTY PAV_SHARED_LIBRARIES ${name})
endfunction()

# The export macro of a shared library: NAME_EXPORT (in upper case) from the
# generated header <name>_export.h (in lower case), on a class or a function
# that other libraries use. The header's folder is the target's
# PAV_EXPORT_HEADER_DIR, for code that takes the library's headers without
# linking it.
include(GenerateExportHeader)
function(pav_library_exports name)
  string(TOLOWER ${name} lower)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${name}_exports)
  generate_export_header(${name} EXPORT_FILE_NAME ${folder}/${lower}_export.h)
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${folder}>)
  set_target_properties(${name} PROPERTIES PAV_EXPORT_HEADER_DIR ${folder})
endfunction()

# A plug-in loaded at run time only: MODULE, file named exactly NAME.so.
#   pav_plugin(NAME src... [EXPORTS names.txt...])
# Its symbols are hidden: a host reaches a plug-in only through the C names it
# looks up, and a C++ name a plug-in left visible would bind to another
# module's definition of it. EXPORTS are the plug-in's export lists (one name
# a line, "#" comments): a linker version script makes exactly those names
# visible (the standard library's templates, visible by their own attribute,
# included), and the test NAME_ExportList compares the built module's dynamic
# symbols with them. Every installed plug-in has its lists (PavInstall.cmake).
function(pav_plugin name)
  cmake_parse_arguments(P "" "" "EXPORTS" ${ARGN})
  add_library(${name} MODULE ${P_UNPARSED_ARGUMENTS})
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name}
                        C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  pav_links_complete(${name})
  if(NOT P_EXPORTS)
    return()
  endif()
  set(lists)
  set(names)
  foreach(list_file IN LISTS P_EXPORTS)
    get_filename_component(list_file ${list_file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
    file(STRINGS ${list_file} lines REGEX "^[A-Za-z_]")
    list(APPEND names ${lines})
    list(APPEND lists ${list_file})
  endforeach()
  list(JOIN names ";\n    " body)
  set(version_script ${CMAKE_CURRENT_BINARY_DIR}/${name}.exports)
  file(WRITE ${version_script} "{\n  global:\n    ${body};\n  local: *;\n};\n")
  target_link_options(${name} PRIVATE "LINKER:--version-script=${version_script}")
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${version_script})
  set_property(TARGET ${name} PROPERTY PAV_EXPORT_LISTS ${lists})
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME ${name}_ExportList
           COMMAND Python3::Interpreter ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_exports.py $<TARGET_FILE:${name}> ${lists})
endfunction()

# A program of the suite or a benchmark: in a sanitizer build it carries the
# tests' leak suppressions for third-party libraries, so its exit status can
# be trusted. (Benchmarks that run on the tests' main have them from there.)
function(pav_program name)
  add_executable(${name} ${ARGN})
  if(PAV_SANITIZE)
    target_link_libraries(${name} PRIVATE pav_program_sanitizer_defaults)
  endif()
endfunction()

# The program folder's shipped files are recorded before the tests and
# compared after them (cmake/ShippedFiles.cmake): every test requires it.
function(pav_shipped_files_check)
  set(list ${CMAKE_BINARY_DIR}/shipped-files.sha256)
  foreach(step record compare)
    add_test(NAME shipped_files_${step}
      COMMAND ${CMAKE_COMMAND} -DMODE=${step} -DFOLDER=${PAV_BIN_DIR} -DLIST=${list}
              -P ${CMAKE_SOURCE_DIR}/cmake/ShippedFiles.cmake)
  endforeach()
  set_tests_properties(shipped_files_record PROPERTIES FIXTURES_SETUP shipped_files)
  set_tests_properties(shipped_files_compare PROPERTIES FIXTURES_CLEANUP shipped_files)
endfunction()

# Each case of a GoogleTest program becomes its own CTest test, run in the
# program folder; the properties after the lock are the caller's own.
function(pav_discover_tests name lock)
  set(locked)
  if(lock)
    set(locked RESOURCE_LOCK ${lock})
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PAV_BIN_DIR}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED shipped_files ${ARGN} ${locked})
endfunction()

# The cases of a GoogleTest program that run for minutes, with the seconds
# each takes in a sanitizer build: ctest starts the costliest first, so that a
# run does not end on one long test while the other cores wait. A case is
# named as ctest names it without the parameter's value ("  # GetParam() = ..."
# that follows a parameterised case's name); one the program no longer has is
# passed over.
#   pav_test_costs(PROGRAM Suite.Case seconds [Prefix/Suite.Case/Row seconds ...])
function(pav_test_costs program)
  set(script "foreach(name IN LISTS ${program}_TESTS)\n  string(REGEX REPLACE \"  # .*$\" \"\" bare \"\${name}\")\n")
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs case seconds)
    string(APPEND script
      "  if(bare STREQUAL [==[${case}]==])\n"
      "    set_tests_properties(\"\${name}\" PROPERTIES COST ${seconds})\n"
      "  endif()\n")
  endwhile()
  string(APPEND script "endforeach()\n")
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${program}_costs.cmake)
  file(WRITE ${file} "${script}")
  # After the file that lists the program's cases.
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# A GoogleTest program. Every test case becomes its own CTest test, run with
# Qt's offscreen platform and a private temporary registry; the sanitizer
# settings are compiled in by the test support library.
#   pav_test(NAME SOURCES a.cpp b.cpp LIBS x y [DEPENDS plugin...])
# RESOURCE_LOCK names a shared file the program's tests write (a settings file
# of the program folder), so that no two tests holding the same lock overlap.
# OWN_PROGRAM_FOLDER runs each case from a program folder of its own
# (testsupport/OwnProgramFolder.h): for tests that replace or remove shipped
# files, which then need no lock.
function(pav_test name)
  cmake_parse_arguments(T "OWN_PROGRAM_FOLDER" "RESOURCE_LOCK" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} pav_test_support GTest::gtest GTest::gmock)
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  set(own_folder)
  if(T_OWN_PROGRAM_FOLDER)
    set(own_folder ENVIRONMENT_MODIFICATION PAV_TEST_OWN_PROGRAM_FOLDER=set:1)
  endif()
  pav_discover_tests(${name} "${T_RESOURCE_LOCK}" ENVIRONMENT QT_QPA_PLATFORM=offscreen ${own_folder})
endfunction()

# A real-input test program (testsupport/RealInput.h): its cases start
# programs of the program folder on an Xvfb display of their own and drive
# them through the X server. They carry the label "realinput", run in every
# build, and depend on the programs they start.
#   pav_realinput_test(NAME SOURCES a.cpp PROGRAMS Pavimo ... [LIBS x] [RESOURCE_LOCK lock])
function(pav_realinput_test name)
  cmake_parse_arguments(T "" "RESOURCE_LOCK" "SOURCES;LIBS;PROGRAMS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} pav_realinput pav_test_support GTest::gtest GTest::gmock)
  add_dependencies(${name} pav_screen_grab ${T_PROGRAMS})
  # A day driven through the X server runs for minutes with the sanitizers
  # on a machine that builds meanwhile. Every case starts programs and waits
  # for their windows, so they start before the tests of one process
  # (pav_test_costs names the longest).
  pav_discover_tests(${name} "${T_RESOURCE_LOCK}" LABELS realinput TIMEOUT 900 COST 30)
endfunction()

# Called once every target is made (the end of the top-level build file): a
# shared library without its export macro stops the configuring, and the code
# of every static library is compiled hidden, so that a library it is linked
# into exports none of it by chance (a static helper is each module's own).
function(pav_check_exports)
  get_property(libraries GLOBAL PROPERTY PAV_SHARED_LIBRARIES)
  set(missing)
  foreach(library IN LISTS libraries)
    get_target_property(folder ${library} PAV_EXPORT_HEADER_DIR)
    if(NOT folder)
      list(APPEND missing ${library})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing ", " names)
    message(FATAL_ERROR "shared libraries without their export macro: ${names}. Call pav_library_exports(NAME) "
                        "and mark what other modules use with NAME_EXPORT.")
  endif()
  pav_static_libraries(static ${CMAKE_SOURCE_DIR})
  foreach(library IN LISTS static)
    set_target_properties(${library} PROPERTIES C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden
                          VISIBILITY_INLINES_HIDDEN ON)
  endforeach()
endfunction()

# Every target the build files of `folder` and the folders below it make.
function(pav_targets_below out folder)
  get_property(found DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(below IN LISTS folders)
    pav_targets_below(more ${below})
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The static libraries the build files of `folder` and the folders below it make.
function(pav_static_libraries out folder)
  pav_targets_below(targets ${folder})
  set(found)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND found ${target})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
