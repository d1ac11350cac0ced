// A controller driver double for the trend and meter tests: every field's
// data format is the word given (0x0303 a 32-bit value of class 3, the
// format the trend code stores as floats).
#pragma once

#include <memory>
#include <optional>

#include "modelservices/ControllerMgr.h"

class FormatWordDriver : public model::PlcDriverSession {
public:
    explicit FormatWordDriver(std::optional<WORD> word) : word_(word) {}
    bool IsFieldSaveReqd() override { return false; }
    void ValidateFieldOnPlcSetupChange(tagFIELDREC&) override {}
    std::optional<WORD> QueryDataFormatWord(uPLCADR&, tagFIELDREC&) override { return word_; }

private:
    std::optional<WORD> word_;
};

class FormatWordControllers : public model::ControllerMgr {
public:
    FormatWordControllers() { model::SetCurrentControllerMgr(this); }
    ~FormatWordControllers() override { model::SetCurrentControllerMgr(nullptr); }
    std::unique_ptr<model::PlcDriverSession> LoadDriverForField(model::PavimoDocServices*,
                                                                const tagFIELDREC&) override {
        return std::make_unique<FormatWordDriver>(word);
    }
    std::optional<WORD> word;
};

inline constexpr WORD kFloatFormatWord = 0x0303;
