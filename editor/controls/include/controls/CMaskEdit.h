// An edit that shows a fixed mask: every "#" of the mask is a digit place,
// shown with the prompt character until a digit is typed over it, and every
// other character of the mask stays where it is. Typing overwrites the
// digit place at the caret and steps over the fixed characters, so the text
// always has the mask's shape ("09:30:15" under "##:##:##").
#pragma once

#include <string>

#include "afxui/Controls.h"

class CMaskEdit : public CEdit {
public:
    // The mask and the prompt of the empty places; the edit shows the empty
    // mask when it is attached.
    void SetMask(const std::string& mask, char prompt);
    // The digits go into the places in order; missing ones show the prompt.
    void SetData(const std::string& digits);
    // The digits of the places, in order (prompts included).
    std::string GetData() const;

    // The text a given text becomes in the mask's shape: a text that already
    // has the shape is kept, any other gives its digits to the places.
    std::string Shaped(const std::string& text) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool isPlace(std::size_t at) const { return at < m_strMask.size() && m_strMask[at] == '#'; }
    LRESULT typeDigit(char digit);
    LRESULT eraseBack();
    std::string currentText() const;
    void show(const std::string& text, std::size_t caret);

    std::string m_strMask;
    char m_cPrompt = '0';
};
