/*
 * Gives the plug-in's two resource identifiers their numbers, 1 and 2.
 */
#pragma once

#define IDS_VERSION 1
#define IDS_DRIVER_NAME 2
