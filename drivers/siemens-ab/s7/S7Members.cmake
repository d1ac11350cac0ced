# The S7 family: one set of tables (s7/) over the framework; each member is
# its identity, its models and its strings, with its panel-side driver.
set(S7_FAMILY_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/s7/S7Tables.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/s7/S7AddressText.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/s7/S7PanelAddress.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/s7/S7Datagrams.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/s7/S7Page.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/s7/S7Setup.cpp
  # The S5 family's time and counter encodings, which the S7 formats share.
  ${CMAKE_CURRENT_SOURCE_DIR}/s5/S5Values.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/s5/S5SpecialValues.cpp)

# s7_member(NAME PROTOCOL SIZE INTERFACE MAJOR MINOR HEADER_NAME [EXPORT_LIST])
function(s7_member name protocol size interface major minor header)
  siemens_member(${name} FAMILY s7 SOURCES ${S7_FAMILY_SOURCES} SIZE ${size} PROTOCOL ${protocol}
                 INTERFACE ${interface} MAJOR ${major} MINOR ${minor} HEADER ${header}
                 EXPORTS ${PAV_PLC_FRAMEWORK_DIR}/resources/InterfaceExports.txt ${ARGN})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/s5)
endfunction()

s7_member(P32MPLC178 196 49152 0x88 4 6 "Simatic S7 ETH V4.06" s7/S7EthernetExports.txt)
s7_member(P32MPLC055 73 49152 0x90 4 5 "Simatic S7 MPI V4.05")
s7_member(P32MPLC054 72 32768 0xC4 4 5 "Simatic S7 PPI V4.05")
s7_member(P32MPLC075 93 32768 0x90 4 6 "Profibus DP S7 V4.06")
