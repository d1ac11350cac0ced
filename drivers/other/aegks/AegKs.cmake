# The AEG KS plug-in (aegks/): its tables and address text over the framework.
pav_plc_protocol_bin(aegks_bin P32MPLC105 32768 0xC0 123 4 0 "AEG KS V4.00")
pav_plc_plugin(P32MPLC105
  TABLES P32MPLC105/Member.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/aegks/AegKsTables.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/aegks/AegKsAddressText.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/aegks/AegKsConversions.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/common/AddressNumbers.cpp
  RC P32MPLC105/Strings.rc
  PROTOCOL_BIN ${aegks_bin})
target_include_directories(P32MPLC105 PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/aegks ${CMAKE_CURRENT_SOURCE_DIR}/common)

add_subdirectory(aegks/tests)
