# The GE Fanuc CCM plug-in (ccm/): its tables on the framework's syntax.
pav_plc_protocol_bin(ccm_bin P32MPLC012 32768 0xC0 32 4 0 "GE Fanuc CCM V4.00")
pav_plc_plugin(P32MPLC012
  TABLES P32MPLC012/Member.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ccm/CcmTables.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/common/AddressNumbers.cpp
  RC P32MPLC012/Strings.rc
  PROTOCOL_BIN ${ccm_bin})
target_include_directories(P32MPLC012 PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/ccm ${CMAKE_CURRENT_SOURCE_DIR}/common)

add_subdirectory(ccm/tests)
