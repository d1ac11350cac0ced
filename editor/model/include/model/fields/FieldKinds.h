// The kind classes of data fields. Each fixes its kind code, the size of the
// object record it lays into a page and its class signature; every kind has
// its own header, all included here for the field list and the factory.
#pragma once

#include "model/fields/SizedField.h"
#include "model/fields/AttributeField.h"
#include "model/fields/BarGraphField.h"
#include "model/fields/DynGraphicField.h"
#include "model/fields/MsgTextField.h"
#include "model/fields/NumericFields.h"
#include "model/fields/RecipeMenuField.h"
