# `cmake --install` (make install): the program folder as the build's bin/ holds
# it, without what only the tests use, goes to one folder, PREFIX/lib/pavimo;
# PREFIX/bin holds symbolic links to the programs. A program finds its folder
# through /proc/self/exe, which names the linked file, so the installed programs
# run as they run from bin/. Desktop entries, file types and icons go to
# PREFIX/share. Included last, when every target is known.

set(PAV_INSTALL_FOLDER lib/pavimo)

# The programs a user starts, with the icon of the build's icon theme each shows.
set(PAV_DESKTOP_PROGRAMS
  "Pavimo|categories/32/applications-engineering.svg"
  "ReportPavimo|categories/32/applications-office.svg"
  "TagBnch|mimetypes/64/application-vnd.oasis.opendocument.database.svg"
  "KeypadPavimo|devices/64/input-keyboard.svg"
  "GlyphBench|apps/48/kfontview.svg"
  "MirZedoDerodizur|devices/64/drive-removable-media.svg"
  "MirLoader|apps/48/system-software-install.svg"
  "MirNETOPC|apps/48/network-manager.svg")
set(PAV_LINKED_PROGRAMS Pavimo ReportPavimo TagBnch KeypadPavimo GlyphBench MirZedoDerodizur MirLoader MirNETOPC MirSSFDC)

# Targets made only for the tests, the fuzzers and the benchmarks live in
# folders of those names.
function(pav_test_only_source folder out)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${folder})
  string(REGEX MATCH "(^|/)(tests|fuzz|bench|fixtures|scripts)(/|$)" hit "${rel}")
  if(hit)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(pav_collect_deliverables folder out)
  set(found)
  pav_targets_below(targets ${folder})
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(source ${target} SOURCE_DIR)
    pav_test_only_source(${source} test_only)
    # A test program may live beside its library; it links the tests' support.
    get_target_property(links ${target} LINK_LIBRARIES)
    if(links MATCHES "(pav_test_support|pav_realinput|GTest::|benchmark::)")
      set(test_only TRUE)
    endif()
    # A tool the build or a developer runs (PAV_BUILD_TOOL) is no program of the suite.
    get_target_property(build_tool ${target} PAV_BUILD_TOOL)
    if(build_tool)
      set(test_only TRUE)
    endif()
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$" AND NOT test_only
       AND NOT target MATCHES "(_fuzz_|_write_|Corpus|Bench$|_probe$)" OR target MATCHES "^(GlyphBench|TagBench)$")
      list(APPEND found ${target})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

pav_collect_deliverables(${CMAKE_SOURCE_DIR} PAV_DELIVERABLES)

# The optimised build installs stripped programs and libraries, as a package
# ships them (`cmake --install` decides with CMAKE_INSTALL_DO_STRIP when it is
# given); the debug build installs them as built.
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  install(CODE "if(NOT DEFINED CMAKE_INSTALL_DO_STRIP)
    set(CMAKE_INSTALL_DO_STRIP TRUE)
  endif()")
endif()
install(TARGETS ${PAV_DELIVERABLES}
  RUNTIME DESTINATION ${PAV_INSTALL_FOLDER}
  LIBRARY DESTINATION ${PAV_INSTALL_FOLDER})

# The files the build copies or makes into the program folder.
install(DIRECTORY ${PAV_BIN_DIR}/ DESTINATION ${PAV_INSTALL_FOLDER}
  FILES_MATCHING
    PATTERN "*.ini" PATTERN "*.INI" PATTERN "*.FON" PATTERN "KeyCodes.txt" PATTERN "compar.cfg"
    PATTERN "fonts.conf" PATTERN "temp2000.mdb" PATTERN "Panels/*.dat" PATTERN "Symbols/*.bmp"
    PATTERN "test-*" EXCLUDE PATTERN "files-test-*" EXCLUDE
    PATTERN "pages" EXCLUDE PATTERN "faces" EXCLUDE PATTERN "no-window-layer" EXCLUDE)

foreach(program IN LISTS PAV_LINKED_PROGRAMS)
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${program}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(REMOVE \"\${link}\")
    file(CREATE_LINK \"../${PAV_INSTALL_FOLDER}/${program}\" \"\${link}\" SYMBOLIC)
    message(STATUS \"Linking: \${link}\")")
endforeach()

set(PAV_ICON_THEME /usr/share/icons/breeze)
foreach(entry IN LISTS PAV_DESKTOP_PROGRAMS)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 program)
  list(GET parts 1 icon)
  file(REAL_PATH ${PAV_ICON_THEME}/${icon} icon_file)
  string(TOLOWER ${program} lower)
  install(FILES ${icon_file} DESTINATION share/icons/hicolor/scalable/apps RENAME pavimo-${lower}.svg)
  install(FILES ${CMAKE_SOURCE_DIR}/share/applications/pavimo-${lower}.desktop DESTINATION share/applications)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/share/mime/pavimo.xml DESTINATION share/mime/packages)
# The desktop knows the file types and their programs only from the caches of
# the prefix they are installed into. A package (DESTDIR given) leaves that to
# its system's triggers; installed straight into a prefix, the install
# updates both caches there itself (scripts/install-deps brings the tools).
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "")
    foreach(cache "update-mime-database|share/mime" "update-desktop-database|share/applications")
      string(REPLACE "|" ";" cache "${cache}")
      list(GET cache 0 tool)
      list(GET cache 1 folder)
      find_program(PAV_CACHE_TOOL_${tool} ${tool})
      if(NOT PAV_CACHE_TOOL_${tool})
        message(WARNING "${tool} is missing (scripts/install-deps installs it): the desktop will not know "
                        "the suite's file types until it is run on ${CMAKE_INSTALL_PREFIX}/${folder}")
        continue()
      endif()
      message(STATUS "Updating: ${CMAKE_INSTALL_PREFIX}/${folder}")
      execute_process(COMMAND ${PAV_CACHE_TOOL_${tool}} ${CMAKE_INSTALL_PREFIX}/${folder}
                      RESULT_VARIABLE updated ERROR_VARIABLE said)
      if(NOT updated EQUAL 0)
        message(FATAL_ERROR "${tool} ${CMAKE_INSTALL_PREFIX}/${folder} failed: ${said}")
      endif()
    endforeach()
  endif()
]])

# The desktop's own judges of the entries and the file types (scripts/install-deps
# installs them); the tag database's sample is the shipped template.
file(GLOB PAV_DESKTOP_ENTRIES ${CMAKE_SOURCE_DIR}/share/applications/*.desktop)
add_test(NAME desktop_entries COMMAND desktop-file-validate ${PAV_DESKTOP_ENTRIES})
add_test(NAME mime_types COMMAND ${CMAKE_COMMAND} -DXML=${CMAKE_SOURCE_DIR}/share/mime/pavimo.xml
  -DSCRATCH=${CMAKE_BINARY_DIR}/mime-types
  "-DSAMPLES=${PAV_BIN_DIR}/temp2000.mdb=application/x-pavimo-tag-database|access:Orders.mdb=application/vnd.ms-access|${CMAKE_SOURCE_DIR}/report/editor/tables/items/tests/data/v49.tpl=application/x-pavimo-report-template|${CMAKE_SOURCE_DIR}/report/editor/shell/app/tests/data/drawn-mc640.mpr=application/x-pavimo-project-data|Demo.ppr=application/x-pavimo-project|DEMO.PPR=application/x-pavimo-project|Keys.kbd=application/x-pavimo-keypad"
  -P ${CMAKE_SOURCE_DIR}/cmake/MimeTypes.cmake)

# No program of the folder sees one strong symbol defined twice: not in the
# libraries it starts with, nor in a library or plug-in it may open later.
set(PAV_INSTALLED_PROGRAMS)
set(PAV_INSTALLED_PLUGINS)
set(PAV_INSTALLED_LIBRARIES)
foreach(target IN LISTS PAV_DELIVERABLES)
  get_target_property(type ${target} TYPE)
  # A build tool made beside its sources is no program of the folder.
  get_target_property(elsewhere ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(elsewhere AND NOT elsewhere STREQUAL PAV_BIN_DIR)
    continue()
  endif()
  if(type STREQUAL "EXECUTABLE")
    list(APPEND PAV_INSTALLED_PROGRAMS $<TARGET_FILE_NAME:${target}>)
  elseif(type STREQUAL "MODULE_LIBRARY")
    # Its dynamic symbols are checked against its export lists (pav_plugin).
    get_target_property(export_lists ${target} PAV_EXPORT_LISTS)
    if(NOT export_lists)
      message(FATAL_ERROR "The plug-in ${target} is installed without export lists: give pav_plugin its EXPORTS")
    endif()
    list(APPEND PAV_INSTALLED_PLUGINS $<TARGET_FILE_NAME:${target}>)
  else()
    list(APPEND PAV_INSTALLED_LIBRARIES $<TARGET_FILE_NAME:${target}>)
  endif()
endforeach()
add_test(NAME symbols_defined_once
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/scripts/check-symbols-once.py ${PAV_BIN_DIR}
          --programs ${PAV_INSTALLED_PROGRAMS} --plugins ${PAV_INSTALLED_PLUGINS}
          --libraries ${PAV_INSTALLED_LIBRARIES})
add_test(NAME symbols_defined_once_script_test COMMAND Python3::Interpreter -m unittest -v test_check_symbols_once
         WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/scripts/tests)
