// A masked edit: an edit that shows its mask ("##:##:##"), each "#" a
// digit, blank positions showing the prompt character. The data put in is
// the digits alone ("%02d%02d%02d"); the text read back is what the edit
// shows, literals included; the owner puts its data back after a change,
// which keeps the literals where the mask has them.
#pragma once

#include <string>

#include "afxui/Controls.h"

class CMaskEdit : public CEdit {
public:
    void SetMask(const std::string& mask, char prompt);
    // Shows the digits of `data` in the mask's digit positions, in order;
    // missing ones show the prompt.
    void SetData(const std::string& data);
    // The text as shown, literals included.
    std::string GetText() const;
    // The shown text for the data, without a window.
    static std::string Merge(const std::string& mask, char prompt, const std::string& data);

private:
    std::string m_mask;
    char m_prompt = '_';
};
