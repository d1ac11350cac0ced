// The command kinds of the panel, one class per command family. Each sets
// the opcode and parameter length of its first row of the command table when
// it is constructed, and decodes its own parameters.
#pragma once

#include "model/macros/PrimitiveData.h"
#include "model/macros/AttributePrimitive.h"
#include "model/macros/DisplayTextPrimitive.h"
#include "model/macros/ControllerWritePrimitives.h"
#include "model/macros/FieldEntryPrimitives.h"
#include "model/macros/ObjectPrimitives.h"
#include "model/macros/PagePrimitives.h"
#include "model/macros/PanelHardwarePrimitives.h"
#include "model/macros/ParameterlessPrimitives.h"
#include "model/macros/PasswordPrimitives.h"
#include "model/macros/PrintPrimitives.h"
#include "model/macros/RecipePrimitives.h"
#include "model/macros/RelayPrimitives.h"
#include "model/macros/SendCommandPrimitive.h"
#include "model/macros/StepPrimitives.h"
#include "model/macros/TrendPrimitives.h"
#include "model/macros/WaitScrollPrimitives.h"

