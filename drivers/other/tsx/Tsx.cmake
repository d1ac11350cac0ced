# The Telemecanique TSX plug-in (tsx/): tables, both address notations, the
# ten-byte neutral address and the multipoint setup over the framework.
pav_plc_protocol_bin(tsx_bin P32MPLC045 32768 0xC0 63 4 0 "Telem TSX V4.00")
pav_plc_plugin(P32MPLC045
  TABLES P32MPLC045/Member.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/tsx/TsxTables.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/tsx/TsxAddressText.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/tsx/TsxConversions.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/tsx/TsxNeutral.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/tsx/TsxSetup.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/common/AddressNumbers.cpp
  RC P32MPLC045/Strings.rc
  PROTOCOL_BIN ${tsx_bin})
target_include_directories(P32MPLC045 PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tsx ${CMAKE_CURRENT_SOURCE_DIR}/common)

# The UNITELWAY plug-in: the TSX tables and texts with the bus address.
pav_plc_protocol_bin(unitelway_bin P32MPLC025 32768 0xC0 43 4 0 "UNITELWAY V4.00")
pav_plc_plugin(P32MPLC025
  TABLES P32MPLC025/Member.cpp P32MPLC025/Setup.cpp P32MPLC025/Datagrams.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/tsx/TsxTables.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/tsx/TsxAddressText.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/tsx/TsxNeutral.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/tsx/TsxSetup.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/common/AddressNumbers.cpp
  RC P32MPLC025/Strings.rc
  PROTOCOL_BIN ${unitelway_bin})
target_include_directories(P32MPLC025 PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tsx ${CMAKE_CURRENT_SOURCE_DIR}/common)

add_subdirectory(tsx/tests)
