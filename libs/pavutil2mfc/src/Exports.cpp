// The library's exports by ordinal. Importers bind these numbers, so they
// never change; class members are named by their mangled symbols.
#include "win32/exports.h"

// Renaming an exported function or changing its parameters means a new string here, while the
// number stays. The mangled names follow the Itanium C++ ABI: each name is preceded by its length,
// C1 marks a constructor, D1 a destructor, aS the assignment operator, and NK a const method. So
// _ZNK19CLightMLStringBasic11GetLanguageEi is the const GetLanguage of a class with a 19-letter
// name, taking one int, and the ending iib of MoveLang stands for two ints and a bool. Return
// types are not part of these names, so changing one still matches the string but breaks importers
// that expect the old type.
WIN32_ORDINAL_TABLE(
    {2, "CheckStringIn"},
    {3, "CheckIndexIn"},
    {4, "OurCompareString"},
    {5, "RemoveString"},
    {6, "LMLStringConstruct"},
    {7, "LMLStringPut"},
    {8, "LMLStringGet"},
    {9, "LMLStringPutLanguage"},
    {10, "LMLStringGetLanguage"},
    {11, "_ZN19CLightMLStringBasicC1ERKS_"},          // copy constructor
    {12, "_ZN19CLightMLStringBasicC1ERK7CStringi"},   // text constructor
    {13, "_ZN19CLightMLStringBasicC1Ei"},             // count constructor
    {14, "_ZN19CLightMLStringBasicC1Ev"},             // default constructor
    {15, "LMLExtractLanguage"},
    {16, "_ZN15CMLStringVectorC1ERKS_"},              // copy constructor
    {17, "LMLStringIsEmpty"},
    {18, "ReplaceString"},
    {19, "LMLStringDestruct"},
    {20, "_ZN15CMLStringVectorC1Ev"},                 // default constructor
    {21, "_ZN19CLightMLStringBasicD1Ev"},             // destructor
    {22, "_ZN15CMLStringVectorD1Ev"},                 // destructor
    {23, "CheckStringInEx"},
    {24, "RemoveStringEx"},
    {25, "CompactStringFolder"},
    {26, "LMLIsBSTRString"},
    {27, "LMLNumLanguages"},
    {28, "LoadHourglass"},
    {29, "RotateHourglass"},
    {30, "UnloadHourglass"},
    {31, "RotateHourglassAndYield"},
    {32, "_ZN19CLightMLStringBasicaSERKS_"},
    {33, "_ZN15CMLStringVectoraSERKS_"},
    {34, "_ZTV19CLightMLStringBasic"},                // virtual table
    {35, "_ZNK19CLightMLStringBasic11CanEditTextEiRK7CString"},
    {36, "_ZN19CLightMLStringBasic14DeleteLanguageEi"},
    {37, "_ZNK19CLightMLStringBasic7GetBSTRER7CString"},
    {38, "_ZNK19CLightMLStringBasic11GetLanguageEi"},
    {39, "_ZNK19CLightMLStringBasic14GetMLSeparatorEv"},
    {40, "_ZNK19CLightMLStringBasic13GetNormalizedEv"},
    {41, "_ZN19CLightMLStringBasic14InsertLanguageEii"},
    {42, "_ZN19CLightMLStringBasic12IsBSTRStringERK7CString"},
    {43, "_ZNK19CLightMLStringBasic7IsEmptyEv"},
    {44, "_ZN19CLightMLStringBasic8MoveLangEiib"},
    {45, "_ZNK19CLightMLStringBasic12NumLanguagesEv"},
    {46, "_ZN19CLightMLStringBasic7PutBSTRERK7CString"},
    {47, "_ZN19CLightMLStringBasic11PutLanguageEiRK7CString"},
    {48, "_ZN19CLightMLStringBasic13PutNormalizedERK7CString"},
    {49, "_ZN19CLightMLStringBasic18SetDocumentNumLangEii"},
    {50, "_ZN19CLightMLStringBasic11SetNumLangsEi"},
    {51, "_ZN15CMLStringVector4copyEPKS_"},
    {52, "_ZN15CMLStringVector9deleteAllEv"})
