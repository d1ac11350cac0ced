# The SNP family (snp/): the Cegelec Series 80 plug-in's tables, setup and
# read datagrams, which the Series 90 members share.
set(SNP_FAMILY_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/snp/SnpTables.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/snp/SnpSetup.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/snp/SnpDatagrams.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/common/AddressNumbers.cpp)

# snp_member(NAME PROTOCOL INTERFACE MAJOR MINOR HEADER_NAME)
function(snp_member name protocol interface major minor header)
  pav_plc_protocol_bin(bin ${name} 32768 ${interface} ${protocol} ${major} ${minor} ${header})
  pav_plc_plugin(${name}
    TABLES ${name}/Member.cpp ${SNP_FAMILY_SOURCES}
    RC ${name}/Strings.rc
    PROTOCOL_BIN ${bin})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/snp ${CMAKE_CURRENT_SOURCE_DIR}/common)
endfunction()

snp_member(P32MPLC044 62 0xC0 4 1 "Cegelec 80 V4.01")
snp_member(P32MPLC006 25 0xC0 4 5 "GE Fanuc 90 V4.06")

# The Ethernet member: the family's tables on its Ethernet line, no datagrams.
pav_plc_protocol_bin(srtp_bin P32MPLC165 32768 0x88 183 4 6 "GE Fanuc SRTP v4.06")
pav_plc_plugin(P32MPLC165
  TABLES P32MPLC165/Member.cpp P32MPLC165/NodeString.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/snp/SnpTables.cpp ${CMAKE_CURRENT_SOURCE_DIR}/snp/SnpSetup.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/snp/SrtpSetup.cpp ${CMAKE_CURRENT_SOURCE_DIR}/common/AddressNumbers.cpp
  RC P32MPLC165/Strings.rc
  PROTOCOL_BIN ${srtp_bin}
  EXPORTS ${PAV_PLC_FRAMEWORK_DIR}/resources/InterfaceExports.txt P32MPLC165/Exports.txt)
target_include_directories(P32MPLC165 PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/snp ${CMAKE_CURRENT_SOURCE_DIR}/common)

add_subdirectory(snp/tests)
