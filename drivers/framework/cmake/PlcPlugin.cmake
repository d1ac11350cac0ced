# pav_plc_plugin(NAME TABLES src... RC strings.rc [PROTOCOL_BIN file] [VERSION a.b.c.d]
#                [EXPORTS names.txt...])
#
# Builds one controller plug-in (a MODULE named NAME.so) out of the framework
# and the plug-in's own parts:
#   TABLES        the sources that define plc::driverDescription() (its tables
#                 and family routines);
#   RC            a resource script with the plug-in's STRINGTABLE (strings 1-7,
#                 names of display types, formats, models and areas, bit texts);
#                 it can use the ids of resources/PlcResource.h;
#   PROTOCOL_BIN  the prepared panel-side driver, embedded as "PROTOCOLBIN" of
#                 type "MPAPP" (a plug-in without a panel-side driver has none);
#   VERSION       the version block's file version (default 1.0.0.0);
#   EXPORTS       the family's export list, one name a line, "#" comments
#                 (default: every export of resources/InterfaceExports.txt);
#   FRAMEWORK     the framework library to link (default plc_framework): a
#                 plug-in that defines some export names itself links a copy
#                 whose definitions of them are renamed.
# The whole framework is linked in; pav_plugin makes exactly the listed names
# (and the ordinal table) visible, so an export the family lacks is answered
# by the driver manager's default and no library symbol leaks.
# The window layer is not linked but bound at the first window call, so a
# host that only converts never loads Qt (window/WindowLayerCalls.cpp).
get_filename_component(plc_framework_dir ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
set(PAV_PLC_FRAMEWORK_DIR ${plc_framework_dir} CACHE INTERNAL "The controller plug-in framework folder")
# The plug-ins' scripts include the framework's and their families' scripts by
# their path under this folder ("framework/resources/FormatNames.rc").
get_filename_component(plc_drivers_dir ${plc_framework_dir} DIRECTORY)
set(PAV_PLC_DRIVERS_DIR ${plc_drivers_dir} CACHE INTERNAL "The folder of the controller plug-in families")

function(pav_plc_plugin name)
  cmake_parse_arguments(P "" "RC;PROTOCOL_BIN;VERSION;FRAMEWORK" "TABLES;EXPORTS" ${ARGN})
  if(NOT P_TABLES OR NOT P_RC)
    message(FATAL_ERROR "pav_plc_plugin(${name}): TABLES and RC are required")
  endif()
  if(NOT P_VERSION)
    set(P_VERSION 1.0.0.0)
  endif()
  if(NOT P_FRAMEWORK)
    set(P_FRAMEWORK plc_framework)
  endif()

  if(NOT P_EXPORTS)
    set(P_EXPORTS ${PAV_PLC_FRAMEWORK_DIR}/resources/InterfaceExports.txt)
  endif()
  pav_plugin(${name} ${P_TABLES} EXPORTS ${P_EXPORTS} ${PAV_PLC_FRAMEWORK_DIR}/resources/OrdinalTableExport.txt)
  set_property(GLOBAL APPEND PROPERTY PAV_PLC_PLUGINS ${name})
  target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${P_FRAMEWORK}>" plc_window_calls)
  # pav_plugin links it with every call resolved: a window function without
  # its run-time binding fails here, not at a host's load.

  get_filename_component(PLC_PLUGIN_STRINGS ${P_RC} ABSOLUTE)
  set(PLC_PROTOCOL_RESOURCE "")
  if(P_PROTOCOL_BIN)
    get_filename_component(PLC_PROTOCOL_BIN ${P_PROTOCOL_BIN} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set(PLC_PROTOCOL_RESOURCE "PROTOCOLBIN MPAPP \"${PLC_PROTOCOL_BIN}\"")
  endif()
  set(PLC_PLUGIN_NAME ${name})
  set(PLC_RESOURCE_HEADER ${PAV_PLC_FRAMEWORK_DIR}/resources/PlcResource.h)
  set(PLC_VERSION ${P_VERSION})
  string(REPLACE "." "," PLC_VERSION_COMMAS ${P_VERSION})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc)
  configure_file(${PAV_PLC_FRAMEWORK_DIR}/resources/PlcPlugin.rc.in ${rc} @ONLY)
  pav_win_resources(${name} ${rc} INCLUDES ${PAV_PLC_DRIVERS_DIR})
  # The script names the driver binary: rebuild the resources when it changes.
  if(P_PROTOCOL_BIN)
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}_resources.res APPEND DEPENDS ${PLC_PROTOCOL_BIN})
  endif()
endfunction()

# pav_plc_plugins_under_test(TEST): the test program gets the names of every
# plug-in built with pav_plc_plugin (PLC_PLUGIN_NAMES, comma-separated) and is
# built after them. Called when the whole tree has been read.
function(pav_plc_plugins_under_test test)
  get_property(plugins GLOBAL PROPERTY PAV_PLC_PLUGINS)
  list(JOIN plugins "," names)
  target_compile_definitions(${test} PRIVATE "PLC_PLUGIN_NAMES=\"${names}\"")
  add_dependencies(${test} ${plugins})
endfunction()

# pav_plc_protocol_bin(OUT_VAR NAME SIZE INTERFACE PROTOCOL MAJOR MINOR HEADER_NAME):
# the rule that writes a member's panel-side driver resource
# (cmake/make_protocol_bin.py) into <NAME>_protocol.bin of the current binary
# folder; OUT_VAR receives its path for pav_plc_plugin's PROTOCOL_BIN.
function(pav_plc_protocol_bin out_var name size interface protocol major minor header)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(bin ${CMAKE_CURRENT_BINARY_DIR}/${name}_protocol.bin)
  add_custom_command(OUTPUT ${bin}
    COMMAND Python3::Interpreter ${PAV_PLC_FRAMEWORK_DIR}/cmake/make_protocol_bin.py
            ${bin} ${size} ${interface} ${protocol} ${major} ${minor} ${header}
    DEPENDS ${PAV_PLC_FRAMEWORK_DIR}/cmake/make_protocol_bin.py
    VERBATIM)
  set(${out_var} ${bin} PARENT_SCOPE)
endfunction()
