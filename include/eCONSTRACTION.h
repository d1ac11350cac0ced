// What a text-to-limit conversion of a plug-in is asked to do.
#pragma once

enum eCONSTRACTION : int {
    CONSTR_CONVERT = 0,  // read the text
    CONSTR_MAXIMUM = 1,  // the largest value the field's format allows
    CONSTR_MINIMUM = 2,  // the smallest
};
