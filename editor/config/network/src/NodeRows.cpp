/*
 * Turns node records into display rows and sorts them. BuildNodeRows gives a double-protocol node
 * a single row: it skips second halves and joins their driver and model to the row of the first
 * half. Names come from the caller's lookup and stay empty when it is absent or finds nothing.
 */
#include "confignetwork/NodeRows.h"

#include <algorithm>
#include <cstdio>

#include "confignetwork/NetworkNodes.h"

namespace network {

namespace {

NodeRow rowOf(const sSETUPNETINFO& record, const DriverNameLookup& drivers) {
    NodeRow row;
    row.key = record.nodeKey;
    // The half bits are dropped for display, so key 0x1005 shows as 5.
    row.number = std::to_string(record.nodeKey & 0xFF);
    row.internalController = record.internalFlags != 0;
    if (auto names = drivers ? drivers(record) : std::nullopt) {
        row.driver = names->driver;
        row.model = names->model;
    }
    return row;
}

void joinSecond(NodeRow& row, const sSETUPNETINFO& second, const DriverNameLookup& drivers) {
    const auto names = drivers ? drivers(second) : std::nullopt;
    if (!names) return;  // a missing driver leaves its part out
    // Models "A" and "B" become "A\B"; the driver names are joined in the same order.
    row.model += "\\" + names->model;
    row.driver += "\\" + names->driver;
}

}  // namespace

std::vector<NodeRow> BuildNodeRows(const sNETNODEREC& root, bool hideClients, const DriverNameLookup& drivers,
                                   const MessageSink& message) {
    std::vector<NodeRow> rows;
    const std::vector<sSETUPNETINFO> nodes = NodesOf(root);
    for (const sSETUPNETINFO& record : nodes) {
        if (hideClients && record.projectCode == kClientCode) continue;
        if (record.nodeKey & kSecondHalf) continue;  // shown with its first half
        NodeRow row = rowOf(record, drivers);
        if (record.nodeKey & kFirstHalf) {
            const WORD secondKey = static_cast<WORD>((record.nodeKey & 0xFF) | kSecondHalf);
            // The whole list is searched, so the halves may be stored in either order.
            auto second = std::find_if(nodes.begin(), nodes.end(),
                                       [&](const sSETUPNETINFO& n) { return n.nodeKey == secondKey; });
            if (second == nodes.end()) {
                // The row is still added, with the first half's names alone.
                if (message) message("Secondary protocol doesn't exist");
            } else {
                joinSecond(row, *second, drivers);
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void SortRows(std::vector<NodeRow>& rows, bool ascending) {
    std::stable_sort(rows.begin(), rows.end(), [ascending](const NodeRow& a, const NodeRow& b) {
        // The full key is compared, so in ascending order a double node 0x1002 comes after a
        // single node 3.
        return ascending ? a.key < b.key : a.key > b.key;
    });
}

// Key 5 without internal flags gives "05", two tabs and the companion text. That text is appended
// outside the buffer, so its length is not limited by it.
std::string NodeListLine(const sSETUPNETINFO& record, const std::string& companionText) {
    char line[32];
    // The internal controller is marked "dORO", as the list's column says.
    std::snprintf(line, sizeof line, record.nodeKey < 10 ? "0%u\t%s\t" : "%u\t%s\t", unsigned{record.nodeKey},
                  record.internalFlags != 0 ? "dORO" : "");
    return line + companionText;
}

}  // namespace network
