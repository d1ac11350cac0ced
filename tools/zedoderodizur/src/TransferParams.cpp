#include "TransferParams.h"

#include <initializer_list>

namespace {

std::map<CAddressKey, TransferParams> table;

struct Row {
    std::initializer_list<int> commands;
    std::initializer_list<int> families;
    TransferParams params;
};

TransferParams params(BYTE kind, BYTE header, BYTE bank, BYTE subtype, BYTE variant, BYTE argument, DWORD window,
                      DWORD block) {
    return TransferParams{kind, header, bank, subtype, variant, argument, window, block};
}

}  // namespace

void FillTransferParamsTable() {
    const std::initializer_list<int> all{1, 2, 3, 4, 5, 6};
    const std::initializer_list<int> early{1, 2, 3, 4};
    const std::initializer_list<int> late{5, 6};
    const Row rows[] = {
        {{2}, early, params(0, 0, 1, 2, 80, 0, 16384, 128)},
        {{2}, late, params(0, 1, 1, 6, 80, 0, 32768, 128)},
        {{3}, all, params(2, 0, 10, 2, 80, 0, 32768, 128)},
        {{4}, all, params(1, 0, 5, 1, 80, 0, 16384, 128)},
        {{5}, early, params(0, 0, 2, 2, 80, 0, 32768, 128)},
        {{5}, late, params(0, 0, 2, 6, 80, 0, 32768, 128)},
        {{6}, {4}, params(0, 0, 6, 5, 80, 0, 32768, 128)},
        {{6}, late, params(0, 0, 6, 6, 80, 0, 32768, 128)},
        {{7}, early, params(0, 0, 2, 2, 80, 0, 32768, 128)},
        {{7}, {5}, params(0, 0, 2, 31, 80, 0, 32768, 128)},
        {{8}, early, params(0, 0, 1, 2, 80, 0, 16384, 128)},
        {{8}, late, params(0, 1, 1, 6, 80, 0, 32768, 128)},
        {{9}, {6}, params(0, 0, 9, 6, 64, 0, 16384, 128)},
        {{10}, late, params(0, 0, 9, 6, 64, 0, 16384, 128)},
        {{11}, {0}, params(0, 0, 2, 2, 80, 0, 32768, 128)},
        {{12}, {1, 3, 5, 6}, params(0, 0, 15, 2, 0, 0, 32768, 128)},
        {{13}, {1, 3, 5, 6}, params(0, 0, 16, 2, 0, 0, 32768, 128)},
        {{14}, {6}, params(4, 0, 1, 2, 80, 0, 16384, 128)},
        {{15}, {6}, params(0, 0, 9, 6, 64, 0, 16384, 128)},
        {{16}, {6}, params(0, 0, 9, 6, 64, 0, 16384, 128)},
        {{17}, {6}, params(3, 0, 9, 6, 4, 3, 16384, 128)},
        {{18}, {6}, params(4, 0, 9, 6, 4, 4, 16384, 128)},
        {{19}, {3}, params(0, 0, 5, 11, 80, 0, 16384, 64)},
        {{20}, {3}, params(0, 0, 5, 10, 80, 0, 16384, 64)},
        {{21}, {3}, params(0, 0, 5, 14, 80, 0, 16384, 64)},
        {{22}, {3}, params(0, 0, 5, 12, 80, 0, 16384, 128)},
        {{23}, {3}, params(0, 0, 5, 13, 80, 0, 16384, 128)},
        {{24}, {0}, params(0, 0, 2, 2, 80, 0, 32768, 128)},
        {{25}, {0}, params(0, 0, 19, 4, 80, 0, 16384, 512)},
        {{26}, {0}, params(0, 0, 19, 4, 80, 0, 16384, 512)},
        {{27}, {3}, params(0, 0, 17, 8, 80, 0, 16384, 128)},
        {{28}, {3}, params(0, 0, 17, 8, 80, 0, 16384, 128)},
        {{29}, {3}, params(0, 0, 5, 12, 80, 0, 16384, 128)},
        {{30}, {3}, params(0, 0, 5, 13, 80, 0, 16384, 128)},
        {{31}, {6}, params(0, 0, 9, 6, 1, 0, 16384, 128)},
        {{32}, {6}, params(0, 0, 9, 6, 5, 0, 16384, 128)},
        {{33}, early, params(0, 0, 2, 2, 80, 0, 32768, 128)},
        {{33}, late, params(0, 0, 2, 6, 80, 0, 32768, 128)},
        {{35}, {6}, params(2, 0, 9, 6, 4, 1, 16384, 128)},
        {{36}, {6}, params(1, 0, 9, 6, 4, 2, 16384, 128)},
        {{37, 38, 39}, {6}, params(0, 0, 9, 6, 5, 0, 16384, 128)},
    };
    table.clear();
    for (const Row& row : rows)
        for (const int command : row.commands)
            for (const int family : row.families) table.insert_or_assign(CAddressKey(command, family), row.params);
}

const std::map<CAddressKey, TransferParams>& TransferParamsTable() { return table; }

int LookupTransferParams(const CAddressKey& key, TransferParams& params) {
    const auto found = table.find(key);
    if (found == table.end()) return 0;
    params = found->second;
    return 1;
}
