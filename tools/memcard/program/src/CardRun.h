// One run of the card program: the settings read from the command line in
// the first pass, and the commands carried out in order in the second.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "afx/CString.h"

class CMirSSFDCDevice;
class CCodeSelDialog;

class CardRun {
public:
    explicit CardRun(std::vector<std::string> arguments);
    ~CardRun();
    CardRun(const CardRun&) = delete;
    CardRun& operator=(const CardRun&) = delete;

    // Everything after the framework's start; the program's exit code.
    int Run();

    bool silent() const { return m_silent; }

private:
    // An early end with its exit code, carried past the card error handling.
    struct EarlyEnd {
        int code;
        bool removeTemporaries;
    };

    bool selects(std::size_t index, const char* option) const;
    bool anySelects(const char* option) const;
    bool isOption(std::size_t index) const;
    const std::string& parameter(std::size_t index) const;
    bool isValue(std::size_t index) const;
    const std::string& value(std::size_t index) const;
    void inform(const CString& text) const;
    [[noreturn]] void missingParameter(std::size_t optionIndex) const;

    void passOne();
    void chooseLayout();
    void runCodeSelection();
    void checkConsistency();
    // Carries out the command at the index; the index of the next one, or
    // nothing when the run ends after it.
    std::optional<std::size_t> command(std::size_t index);
    std::optional<std::size_t> fileCommand(std::size_t index);
    std::optional<std::size_t> deleteCommand(std::size_t index);
    std::optional<std::size_t> winceCommand(std::size_t index);
    std::optional<std::size_t> transferCommand(std::size_t index);
    std::size_t downloadGeneralFiles(std::size_t index);
    void prepare(bool acceptFAT);
    void printCardInfo(FILE* stream);
    void printKeyboards();
    void printVersions();
    void dump(std::size_t index);
    void rawTransfer(std::size_t index, bool upload);
    void writeFonts(const CString& base);
    void uploadFonts(const CString& base);
    void writeChosenCode();
    void replaceSimulatedBadBlocks(const std::string& option);
    void removeTemporaryFiles();
    void normalEnd();

    std::vector<std::string> m_args;
    bool m_silent = false;
    bool m_weceDialog = true;
    bool m_verify = true;
    CString m_codeFolder;
    unsigned char m_codeFlags = 0;
    bool m_downloadCode = true;
    bool m_fontsWritten = false;
    int m_exitCode = 0;
    std::unique_ptr<std::vector<std::string>> m_temporaries;
    std::unique_ptr<CMirSSFDCDevice> m_device;
    std::unique_ptr<CCodeSelDialog> m_codeDialog;
};
