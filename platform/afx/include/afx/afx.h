// The framework classes with no windows, in one include.
#pragma once

#include "afx/CArchive.h"
#include "afx/CArray.h"
#include "afx/CFile.h"
#include "afx/CList.h"
#include "afx/CMap.h"
#include "afx/CMemFile.h"
#include "afx/CObject.h"
#include "afx/CStdioFile.h"
#include "afx/CString.h"
#include "afx/Exceptions.h"
#include "afx/PrintfDialect.h"
#include "afx/TypedArrays.h"
#include "afx/TypedLists.h"
#include "afx/TypedMaps.h"
