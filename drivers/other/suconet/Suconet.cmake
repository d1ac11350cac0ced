# The Suconet K family (suconet/): one set of tables and routines; each member
# is its Member.cpp, its strings and its panel-side driver.
set(SUCONET_FAMILY_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/suconet/SuconetTables.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/suconet/SuconetAddressText.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/suconet/SuconetConversions.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/suconet/SuconetSetup.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/suconet/SuconetPage.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/common/AddressNumbers.cpp)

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

add_subdirectory(suconet/tests)
