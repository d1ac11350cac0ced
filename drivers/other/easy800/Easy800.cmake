# The Moeller easy800 plug-in (easy800/): its tables, address text, neutral
# address and reference page over the framework.
pav_plc_protocol_bin(easy800_bin P32MPLC193 32768 0xC0 211 4 8 "Moeller easy800 v4.8")
pav_plc_plugin(P32MPLC193
  TABLES P32MPLC193/Member.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/easy800/Easy800Tables.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/easy800/Easy800AddressText.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/easy800/Easy800Conversions.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/easy800/Easy800Page.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/common/AddressNumbers.cpp
  RC P32MPLC193/Strings.rc
  PROTOCOL_BIN ${easy800_bin})
target_include_directories(P32MPLC193 PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/easy800 ${CMAKE_CURRENT_SOURCE_DIR}/common)

add_subdirectory(easy800/tests)
