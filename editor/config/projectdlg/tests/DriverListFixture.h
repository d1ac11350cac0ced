// A driver list made by hand, as the registry would give it, for the
// controller dialogs: no plug-in file is loaded.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "mec/CPlcInfo.h"
#include "mec/CPlcInfoList.h"

namespace projectdlg_test {

inline CPlcInfo* AddDriver(CPlcInfoList& list, BYTE code, const char* name, const char* dll, bool doubleProtocol) {
    auto* info = new CPlcInfo;
    info->SetProjectCode(code);
    info->SetName(name);
    info->SetDLLName(dll);
    info->SetDProto(doubleProtocol ? 1 : 0);
    list.AddTail(info);
    return info;
}

// Each test keeps its list under a registry key of its own.
inline void UseOwnRegistryKey(const char* suite) {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    CPlcInfoList::SetApplicationRegistryKey(CString((std::string(suite) + "\\" + test + "\\").c_str()));
}

}  // namespace projectdlg_test
