/*
 * Builds the world a polling test runs in: a simulated panel, a log in a temporary folder, and a
 * device pointed at the panel's address and port. SetUp opens the device before the test body
 * runs. Tests then add tags by address record and read back what was logged. The diagnostics and
 * the optimized mode are process-wide, so TearDown puts them back before the next test.
 */
#pragma once
// A device polled from a simulated panel on a loopback address of its own.

#include <opccore/DevicePolling.h>
#include <opccore/SafeLock.h>
#include <opccore/ServerState.h>

#include <gtest/gtest.h>
#include <simpanel/MirNETPanel.h>
#include <testsupport/TempFolder.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using simpanel::Bytes;

// A 10-byte address record of protocol 22: area, sub-area, byte offset.
inline Bytes Record22(int offset, std::uint8_t area = 1)
{
    // The offset is stored low byte first: 300 (0x012C) gives 0x2C, then 0x01. Bits above the
    // sixteenth are dropped, so offsets must stay within 0 to 65535.
    return Bytes{area, 0, static_cast<std::uint8_t>(offset), static_cast<std::uint8_t>(offset >> 8), 0, 0, 0, 0, 0, 0};
}

class PanelFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // The panel must start first, because its address and port are copied into the device
        // parameters below.
        ASSERT_TRUE(panel.start());
        log = folder.path() / "MirNETOPC.log";
        diagnostics.m_bLogFile = TRUE;
        diagnostics.m_strLogPath = CString(log.string().c_str());
        CServerDiagnostics::Install(&diagnostics);
        device.m_strName = "Panel1";
        device.m_Params.m_strIPAddress = CString(panel.address().c_str());
        device.m_Params.m_nPort = panel.port();
        device.m_Params.m_nNode = 3;
        device.m_Params.m_nTimeOut = 2000;
        UseProtocol(22);
        CServerState::Get().m_bOptimizedMode = TRUE;
        ASSERT_TRUE(device.Open());
    }
    void TearDown() override
    {
        CServerState::Get().m_bOptimizedMode = FALSE;
        // The installed pointer refers to a member of this fixture, so it must be withdrawn before
        // the fixture is destroyed.
        CServerDiagnostics::Install(nullptr);
    }

    void UseProtocol(DWORD protocol)
    {
        device.m_Params.m_pDriver = std::make_unique<CDeviceDriver>(CString("none"));
        device.m_Params.m_pDriver->m_PlcType = protocol;
    }

    // A tag of the device: kind and parameter as its format bytes, the
    // address record as the panel's protocol names it.
    OMirNETDemoTag* AddTag(const Bytes& record, BYTE kind, BYTE parameter = 0)
    {
        auto* tag = new OMirNETDemoTag;
        // The number is taken before the tag is inserted, so the names start at Tag0.
        tag->m_strName = CString(("Tag" + std::to_string(device.m_Tags.size())).c_str());
        tag->m_Reference.m_Format[0] = kind;
        tag->m_Reference.m_Format[1] = parameter;
        // The copy takes the record's own length, so a record must not be longer than
        // m_PlcAddress.
        std::copy(record.begin(), record.end(), tag->m_Reference.m_PlcAddress);
        tag->m_pDevice = &device;
        device.m_Tags.emplace_back(tag);
        tags.push_back(tag);
        return tag;
    }
    OMirNETDemoTag* AddWord(int offset) { return AddTag(Record22(offset), CMirakTag::Word); }

    std::vector<std::string> LogLines() const
    {
        // The file is read afresh on each call; a log that was not yet created gives an empty
        // list.
        std::vector<std::string> lines;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    simpanel::MirNETPanel panel;
    testsupport::TempFolder folder;
    std::filesystem::path log;
    CServerDiagnostics diagnostics;
    ODevice device;
    OTagList tags;
};
