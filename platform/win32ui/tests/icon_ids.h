// Ids of the icon tests' resources.
#pragma once
#define IDI_TWO_SIZES 201
#define IDI_MASKED 202
