// The model and area entries of a family whose tables are known when it is
// built, made once from the family's own row functions; and the tables of a
// family that fills them from the member it is built for.
#pragma once

#include <array>
#include <cstdlib>
#include <span>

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

// The tables of a family whose members bring rows of their own: room for the
// family's largest member, filled for the member at hand and handed to the
// description at the member's own size (its areas packed by its area count).
template <WORD MaxModels, WORD MaxAreas, WORD FormatCount>
struct MemberTables {
    using Formats = std::array<FormatEntry, FormatCount + 1>;
    using FormatAreas = std::array<FormatAreaEntry, (FormatCount + 1) * (MaxAreas + 1)>;

    std::array<ModelEntry, MaxModels + 1> models{};
    std::array<AreaEntry, (MaxModels + 1) * (MaxAreas + 1)> areas{};
    std::array<BYTE, MaxAreas + 1> access{};
    Formats formats{};
    FormatAreas formatAreas{};

    // modelEntry(model), areaEntry(model, area) and access(area) of models
    // 1..modelCount and areas 1..areaCount. A member larger than the room is a
    // build fault, stopped before it overwrites the tables.
    template <class ModelRows, class AreaRows, class AccessRows>
    void fill(WORD modelCount, WORD areaCount, ModelRows modelEntry, AreaRows areaEntry, AccessRows accessOf) {
        if (areaCount > MaxAreas || modelCount > MaxModels) std::abort();
        for (WORD model = 1; model <= modelCount; ++model) {
            models[model] = modelEntry(model);
            for (WORD area = 1; area <= areaCount; ++area) areas[model * (areaCount + 1) + area] = areaEntry(model, area);
        }
        for (WORD area = 1; area <= areaCount; ++area) access[area] = accessOf(area);
    }

    // The counts and tables of the description, at the member's size.
    void describe(DriverDescription& d, WORD modelCount, WORD areaCount) const {
        d.modelCount = modelCount;
        d.areaCount = areaCount;
        d.formatCount = FormatCount;
        d.models = std::span<const ModelEntry>(models.data(), modelCount + 1u);
        d.areas = std::span<const AreaEntry>(areas.data(), (modelCount + 1u) * (areaCount + 1u));
        d.formats = std::span<const FormatEntry>(formats.data(), FormatCount + 1u);
        d.formatAreas = std::span<const FormatAreaEntry>(formatAreas.data(), (FormatCount + 1u) * (areaCount + 1u));
        d.areaAccess = std::span<const BYTE>(access.data(), areaCount + 1u);
    }
};

}  // namespace plc
