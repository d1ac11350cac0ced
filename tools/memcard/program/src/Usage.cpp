#include "Usage.h"

#include <cstdio>
#include <memory>

#include "memcard/MirSSFDCDevice.h"

namespace {

struct UsageLine {
    const char* option;
    const char* description;
};

const UsageLine kLines[] = {
    {"/boot <filename>        %s", "Starts downloading of Mirak boot file.\n"},
    {"/code                   %s", "Starts the Mirak code files download.\n"},
    {"/dat <datfile>          %s", "Use settings from DAT file to display proper files in update code dialog.\n"},
    {"/diswcedlg              %s", "Disables WCE file properties edit dialog during download.\n"},
    {"/del <filename>(*)      %s", "Deletes selected general file(s).\n"},
    {"/delappl                %s", "Deletes application.\n"},
    {"/delproj                %s", "Deletes project.\n"},
    {"/delboot                %s", "Deletes Mirak boot file.\n"},
    {"/delfirm                %s", "Deletes Mirak firmware file.\n"},
    {"/delmips                %s", "Deletes Mirak MIPS file.\n"},
    {"/delmser                %s", "Deletes Mirak MIPS service file.\n"},
    {"/delfont {l|d|xl}       %s", "Deletes the specified font kind.\n"},
    {"/dump <filename>        %s", "Dumps SSFDC card contents in the file.\n"},
    {"/dfab                   %s", "Deletes temporary files at exit.\n"},
    {"/down <filelist><type>  %s", "Downloads general file.\n"},
    {"/font <filename>        %s", "Basic filename of font ROM files to download.\n"},
    {"/format (**) (***)      %s", "Starts the SSFDC card formatting with read-write check.\n"},
    {"/firm <filename>        %s", "Starts downloading of Mirak firmware file.\n"},
    {"/fullchk                %s", "Do full block checking.\n"},
    {"/help                   %s", "Shows this help.\n"},
    {"/flagcode               %s", "Specifies code download flags.\n"},
    {"/info                   %s", "Shows the SSFDC card information.\n"},
    {"/kbd                    %s", "Shows keyboards on card.\n"},
    {"/mips <filename>        %s", "Starts downloading of Mirak MIPS file.\n"},
    {"/mser <filename>        %s", "Starts downloading of Mirak MIPS service file.\n"},
    {"/nochk                  %s", "Disables read-after-write check during download.\n"},
    {"/pathcode               %s", "Specifies the path where code files are placed.\n"},
    {"/port <address_dec>     %s", "Specifies LPT port address (default is 0x378).\n"},
    {"/rom <filename>         %s", "Specifies name of the SSFDC ROM file to download.\n"},
    {"/raw <filename>[blocks] %s", "Starts raw card image download.\n"},
    {"/sm                     %s", "Specifies use of SmartMedia file system when formatting.\n"},
    {"/types                  %s", "Displays list of supported SSFDC types.\n"},
    {"/test                   %s", "Starts the test mode.\n"},
    {"/unformat               %s", "Deletes the SSFDC file system header block.\n"},
    {"/upl <filename><name>   %s", "Uploads general file.\n"},
    {"/uplrom <filename>      %s", "Uploads the SSFDC ROM file from the card.\n"},
    {"/uplboot <filename>     %s", "Uploads Mirak boot file.\n"},
    {"/uplfirm <filename>     %s", "Uploads Mirak firmware file.\n"},
    {"/uplmips <filename>     %s", "Uploads Mirak MIPS file.\n"},
    {"/uplmser <filename>     %s", "Uploads Mirak MIPS service file.\n"},
    {"/uplraw <file>[blocks]  %s", "Starts raw card image upload.\n"},
    {"/uplfont <filename>     %s", "Uploads fonts to the specified file.\n"},
    {"/uplwince <filename><type><subtype> %s", "Starts Windows CE file upload.\n"},
    {"/ver                    %s", "Displays the versions of the Mirak code files on the card.\n"},
    {"/wcefs [blocks][type][subtype]         %s", "Creates placeholder for WCE file system.\n"},
    {"/wince <filename><type><subtype>[name] %s", "Starts Windows CE file download.\n"},
};

}  // namespace

void PrintUsage(CMirSSFDCDevice* device) {
    std::unique_ptr<CMirSSFDCDevice> own;
    if (device == nullptr) {
        own = std::make_unique<CMirSSFDCDevice>();
        device = own.get();
    }
    std::printf("Pavimo SSFDC Loader Utility, %s\n", device->setSSFDCID(0).GetString());
    std::printf("Copyright (C) Quen. All rights reserved.\n");
    std::printf("Usage:\n");
    for (const UsageLine& line : kLines) std::printf(line.option, line.description);
    std::printf("\n\"Notes:\n");
    std::printf("(*)  Use wildcards to delete more that one file. \n");
    std::printf("%s /nochk %s", "(**) Use in combination with ", "to force quick formatting.\n");
    std::printf("%s/fullchk %s", "(***) Use in combination with ", "to do full block checking.\n");
    std::printf("\n");
}
