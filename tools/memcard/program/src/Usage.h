// The card program's usage text.
#pragma once

class CMirSSFDCDevice;

// Prints the usage text on standard output; without a device one is made
// for the version line.
void PrintUsage(CMirSSFDCDevice* device);
