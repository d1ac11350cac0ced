# The SNP family (snp/): the Cegelec Series 80 plug-in's tables, setup and
# read datagrams, which the Series 90 members share.
set(SNP_FAMILY_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/snp/SnpTables.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/snp/SnpSetup.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/snp/SnpDatagrams.cpp)

# snp_member(NAME PROTOCOL INTERFACE MAJOR MINOR HEADER_NAME)
function(snp_member name protocol interface major minor header)
  pav_plc_protocol_bin(bin ${name} 32768 ${interface} ${protocol} ${major} ${minor} ${header})
  pav_plc_plugin(${name}
    TABLES ${name}/Member.cpp ${SNP_FAMILY_SOURCES}
    RC ${name}/Strings.rc
    PROTOCOL_BIN ${bin})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/snp)
endfunction()

snp_member(P32MPLC044 62 0xC0 4 1 "Cegelec 80 V4.01")
snp_member(P32MPLC006 25 0xC0 4 5 "GE Fanuc 90 V4.06")

add_subdirectory(snp/tests)
