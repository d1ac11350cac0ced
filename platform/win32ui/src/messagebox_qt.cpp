// The message-box presenter of real runs: a QMessageBox on the GUI thread.
#include <QMessageBox>
#include <QPushButton>

#include "gui_thread.h"
#include "text_convert.h"
#include "win32ui/window.h"

#include "win32/messagebox.h"

namespace win32::ui {
namespace {

struct ButtonChoice {
    int answer;
    QMessageBox::StandardButton button;
};

// The order is the left-to-right order of a Windows box, and showBox counts the default button
// along it, so a reordered list moves the default. The list is never empty: an unknown type gets
// OK alone, which keeps `choices.size() - 1` from wrapping.
std::vector<ButtonChoice> buttonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, QMessageBox::Ok}, {IDCANCEL, QMessageBox::Cancel}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, QMessageBox::Abort}, {IDRETRY, QMessageBox::Retry}, {IDIGNORE, QMessageBox::Ignore}};
    case MB_YESNOCANCEL: return {{IDYES, QMessageBox::Yes}, {IDNO, QMessageBox::No}, {IDCANCEL, QMessageBox::Cancel}};
    case MB_YESNO: return {{IDYES, QMessageBox::Yes}, {IDNO, QMessageBox::No}};
    case MB_RETRYCANCEL: return {{IDRETRY, QMessageBox::Retry}, {IDCANCEL, QMessageBox::Cancel}};
    default: return {{IDOK, QMessageBox::Ok}};
    }
}

QMessageBox::Icon iconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

int showBox(const win32::MessageBoxRequest& request) {
    QMessageBox box(iconOf(request.type), toQString(request.caption), toQString(request.text), QMessageBox::NoButton,
                    win32::widgetOfWindow(request.owner));
    const auto choices = buttonsOf(request.type);
    for (const ButtonChoice& choice : choices) box.addButton(choice.button);
    // The default button is held in the type as a number from 0 in bits 8 to 11. MB_DEFBUTTON2
    // (0x100) gives index 1; MB_DEFBUTTON3 (0x200) on a Yes/No box gives 2, cut to 1, so No
    // becomes the default.
    const std::size_t defaultIndex = std::min<std::size_t>((request.type & MB_DEFMASK) >> 8, choices.size() - 1);
    box.setDefaultButton(choices[defaultIndex].button);
    // Escape answers Cancel where there is one, else the only button.
    const int clicked = box.exec();
    // For standard buttons exec returns the QMessageBox::StandardButton value, not a Windows id,
    // so it is mapped back through the same list.
    for (const ButtonChoice& choice : choices)
        if (choice.button == clicked) return choice.answer;
    return win32::defaultMessageBoxAnswer(request.type);
}

}  // namespace

void installQtMessageBoxPresenter() {
    auto previous = win32::setMessageBoxPresenter([](const win32::MessageBoxRequest& request) {
        // The request is captured by reference, which holds because the answer comes back through
        // onGuiThread before this lambda returns.
        return onGuiThread([&] { return showBox(request); });
    });
    // Somebody (a test) had a presenter in place already: theirs stays.
    if (previous) win32::setMessageBoxPresenter(std::move(previous));
}

}  // namespace win32::ui
