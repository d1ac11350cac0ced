// A modem in front of the panel's serial line: command mode until a dial
// connects, then on line (bytes reach the panel) until the "+++" escape.
#include <algorithm>
#include <cctype>
#include <utility>

#include "PanelImpl.h"

namespace simpanel {

namespace {

constexpr std::uint8_t CR = 0x0D;

Bytes framed(const std::string& answer) {
    if (answer.empty()) return {};
    std::string text = "\r\n" + answer + "\r\n";
    return Bytes(text.begin(), text.end());
}

bool isDial(const std::string& command) {
    std::string upper(command);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper.rfind("AT", 0) == 0 && upper.find('D', 2) != std::string::npos;
}

}  // namespace

std::optional<Bytes> SimPanel::Impl::modemTakes(std::uint8_t byte) {
    std::lock_guard lock(mutex);
    if (!modem) return std::nullopt;
    // Whatever the byte does (a command line ended, the escape taken) is
    // done before the lock is let go.
    noteChange();
    if (modemOnLine) {
        modemPluses = byte == '+' ? modemPluses + 1 : 0;
        if (modemPluses == 3) {
            modemOnLine = false;
            modemPluses = 0;
            return framed("OK");
        }
        return byte == '+' ? std::optional<Bytes>(Bytes{}) : std::nullopt;
    }
    if (byte != CR) {
        if (byte != '\n') modemLine.push_back(static_cast<char>(byte));
        return Bytes{};
    }
    std::string command = std::exchange(modemLine, {});
    if (command.empty()) return Bytes{};
    modemCommands.push_back(command);
    if (!isDial(command)) return framed(modem->commandAnswer);
    Bytes answer(modem->noiseBeforeDialAnswer, '.');
    Bytes text = framed(modem->dialAnswer);
    answer.insert(answer.end(), text.begin(), text.end());
    modemOnLine = modem->dialAnswer.rfind("CONNECT", 0) == 0;
    return answer;
}

void SimPanel::actAsModem(const ModemAnswers& answers) {
    std::lock_guard lock(impl_->mutex);
    impl_->modem = answers;
    impl_->modemOnLine = false;
    impl_->modemLine.clear();
    impl_->modemPluses = 0;
}

std::vector<std::string> SimPanel::modemCommands() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->modemCommands;
}

bool SimPanel::modemOnLine() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->modemOnLine;
}

}  // namespace simpanel
