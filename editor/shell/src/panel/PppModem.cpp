/*
 * Holds two option pages, one for the modem's command strings and one for its result messages and
 * dialling limits. Each constructor copies the options into members, DoDataExchange moves those to
 * and from the controls, and OnOK stores them. Texts are matched by position alone, so the id
 * arrays, m_texts and the assignments in OnOK must keep one order.
 */
#include "shell/options/OptionsMgr.h"
#include "shell/options/OptionsPages.h"

IMPLEMENT_DYNAMIC(CPppModemCmd, COptionsPage)
IMPLEMENT_DYNAMIC(CPppModemStr, COptionsPage)

namespace {

// The modem strings' edits take as many characters as the panel link sends.
constexpr int kModemTextLength = 254;

// Id 3459 edits m_texts[0], which is csInitString, and 3462 edits m_texts[3], which is csHangUp.
constexpr UINT kCommandEdits[] = {3459, 3460, 3461, 3462};
constexpr UINT kDropDTR = 3463;
constexpr UINT kMessageEdits[] = {3464, 3465, 3466, 3467, 3468};
constexpr UINT kHangUpOnExit = 3469;
constexpr UINT kDialTimeout = 3470;
constexpr UINT kDialRetries = 3471;

// Both arrays must hold at least count entries. The length check has to follow its own DDX_Text
// directly, because MFC validation reports on the control exchanged last.
void exchangeTexts(CDataExchange* exchange, const UINT* ids, CString* texts, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        DDX_Text(exchange, static_cast<int>(ids[i]), texts[i]);
        DDV_MaxChars(exchange, texts[i], kModemTextLength);
    }
}

}  // namespace

CPppModemCmd::CPppModemCmd(COptionsMgr* options)
    : COptionsPage(94, options),
      m_texts{options->csInitString, options->csDialPrefix, options->csDialSufix, options->csHangUp},
      m_bDropDTR(options->bDropDTR) {}

void CPppModemCmd::DoDataExchange(CDataExchange* exchange) {
    COptionsPage::DoDataExchange(exchange);
    exchangeTexts(exchange, kCommandEdits, m_texts.data(), m_texts.size());
    DDX_Check(exchange, kDropDTR, m_bDropDTR);
}

void CPppModemCmd::OnOK() {
    COptionsMgr& o = *m_pOptions;
    o.csInitString = m_texts[0];
    o.csDialPrefix = m_texts[1];
    o.csDialSufix = m_texts[2];
    o.csHangUp = m_texts[3];
    o.bDropDTR = m_bDropDTR;
    COptionsPage::OnOK();
}

CPppModemStr::CPppModemStr(COptionsMgr* options)
    : COptionsPage(95, options),
      m_texts{options->csConnection, options->csNOConnection[0], options->csNOConnection[1],
              options->csNOConnection[2], options->csNOConnection[3]},
      m_bHangUpOnExit(options->bHangUpOnExit),
      m_nDialRetries(options->nDialRetries),
      m_nDialTimeout(options->nDialTimeout) {}

void CPppModemStr::DoDataExchange(CDataExchange* exchange) {
    COptionsPage::DoDataExchange(exchange);
    exchangeTexts(exchange, kMessageEdits, m_texts.data(), m_texts.size());
    DDX_Check(exchange, kHangUpOnExit, m_bHangUpOnExit);
    DDX_Text(exchange, kDialRetries, m_nDialRetries);
    // On saving, 0 or 21 retries fail the check, which ends the exchange before the timeout is
    // read.
    DDV_MinMaxInt(exchange, m_nDialRetries, 1, 20);
    DDX_Text(exchange, kDialTimeout, m_nDialTimeout);
}

void CPppModemStr::OnOK() {
    COptionsMgr& o = *m_pOptions;
    o.csConnection = m_texts[0];
    // Slot 0 holds csConnection, so the others are shifted by one: csNOConnection[3] comes from
    // m_texts[4].
    for (std::size_t i = 0; i < o.csNOConnection.size(); ++i) o.csNOConnection[i] = m_texts[i + 1];
    o.bHangUpOnExit = m_bHangUpOnExit;
    o.nDialRetries = m_nDialRetries;
    o.nDialTimeout = m_nDialTimeout;
    COptionsPage::OnOK();
}
