/*
 * Gives the number 28101 one name for the sources including it.
 */
#pragma once
#define IDD_PNT_TEST 28101
