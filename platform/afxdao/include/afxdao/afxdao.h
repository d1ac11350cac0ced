// The data access classes over SQLite.
#pragma once

#include "afxdao/CDaoDatabase.h"
#include "afxdao/CDaoException.h"
#include "afxdao/CDaoFieldExchange.h"
#include "afxdao/CDaoRecordset.h"
#include "afxdao/CDaoWorkspace.h"
#include "afxdao/COleVariant.h"
