# The Suconet K family (suconet/): one set of tables and routines; each member
# is its Member.cpp, its strings and its panel-side driver.
# The address syntax, neutral address and reference page, shared by every
# plug-in that addresses the PS controllers; the fieldbus tables, setup and
# line beside them.
set(SUCONET_SYNTAX_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/suconet/SuconetAddressText.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/suconet/SuconetConversions.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/suconet/SuconetFormatAreas.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/suconet/SuconetPage.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/common/AddressNumbers.cpp)
set(SUCONET_FAMILY_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/suconet/SuconetTables.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/suconet/SuconetSetup.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/suconet/SuconetLine.cpp
  ${SUCONET_SYNTAX_SOURCES})

# suconet_member(NAME PROTOCOL INTERFACE MAJOR MINOR HEADER_NAME)
function(suconet_member name protocol interface major minor header)
  pav_plc_protocol_bin(bin ${name} 32768 ${interface} ${protocol} ${major} ${minor} ${header})
  pav_plc_plugin(${name}
    TABLES ${name}/Member.cpp ${SUCONET_FAMILY_SOURCES}
    RC ${name}/Strings.rc
    PROTOCOL_BIN ${bin})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/suconet ${CMAKE_CURRENT_SOURCE_DIR}/common)
endfunction()

suconet_member(P32MPLC101 119 0x90 4 0 "Suconet K V4.00")

# The programming-port plug-in: its own tables and setup over the syntax.
pav_plc_protocol_bin(sucom_bin P32MPLC022 32768 0xC0 40 4 1 "K-M SUCOM A V4.01")
pav_plc_plugin(P32MPLC022
  TABLES P32MPLC022/Member.cpp P32MPLC022/SucomSetup.cpp ${SUCONET_SYNTAX_SOURCES}
  RC P32MPLC022/Strings.rc
  PROTOCOL_BIN ${sucom_bin})
target_include_directories(P32MPLC022 PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/suconet ${CMAKE_CURRENT_SOURCE_DIR}/common)

add_subdirectory(suconet/tests)
