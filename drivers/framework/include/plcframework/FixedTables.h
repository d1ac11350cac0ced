// The model and area entries of a family whose tables are known when it is
// built, made once from the family's own row functions.
#pragma once

#include <array>

#include "plcframework/DriverDescription.h"

namespace plc {

template <WORD ModelCount, WORD AreaCount>
struct FixedTables {
    std::array<ModelEntry, ModelCount + 1> models{};
    std::array<AreaEntry, (ModelCount + 1) * (AreaCount + 1)> areas{};
    std::array<BYTE, AreaCount + 1> access{};

    // modelEntry(model), areaEntry(model, area) and access(area) of every
    // model and area from 1.
    template <class ModelRows, class AreaRows, class AccessRows>
    void fill(ModelRows modelEntry, AreaRows areaEntry, AccessRows accessOf) {
        for (WORD model = 1; model <= ModelCount; ++model) {
            models[model] = modelEntry(model);
            for (WORD area = 1; area <= AreaCount; ++area) areas[model * (AreaCount + 1) + area] = areaEntry(model, area);
        }
        for (WORD area = 1; area <= AreaCount; ++area) access[area] = accessOf(area);
    }
};

}  // namespace plc
