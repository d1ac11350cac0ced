// A masked edit: an edit that shows its mask ("##:##:##"), each "#" a digit
// place showing the prompt character until a digit is typed over it, every
// other character of the mask fixed where it is. Typing overwrites the place
// at the caret and steps over the fixed characters, so the text always has
// the mask's shape. The data put in is the digits alone ("%02d%02d%02d"); an
// owner that puts its data back after a change leaves the caret where it was.
#pragma once

#include <string>

#include "afxui/Controls.h"
#include "platform_afxui_export.h"

class PLATFORM_AFXUI_EXPORT CMaskEdit : public CEdit {
public:
    // The mask and the prompt of the empty places; the edit shows the empty
    // mask when it is attached.
    void SetMask(const std::string& mask, char prompt);
    // The digits of `data` go into the places in order (a prompt character
    // keeps its place empty); missing ones show the prompt.
    void SetData(const std::string& data);
    // The characters of the places, in order (prompts included).
    std::string GetData() const;
    // The text as shown, fixed characters included.
    std::string GetText() const;

    // The text a given text becomes in the mask's shape: a text that already
    // has the shape is kept, any other gives its digits to the places.
    std::string Shaped(const std::string& text) const;
    // The shown text for the data, without a window.
    static std::string Merge(const std::string& mask, char prompt, const std::string& data);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool isPlace(std::size_t at) const { return at < m_mask.size() && m_mask[at] == '#'; }
    LRESULT typeDigit(char digit);
    LRESULT eraseBack();
    std::size_t caret() const;
    void show(const std::string& text, std::size_t caret);

    std::string m_mask;
    char m_prompt = '_';
};
