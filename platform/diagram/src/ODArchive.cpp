/*
 * Stores and loads component trees through a CArchive, both for whole models and for the byte
 * copies used by copy and paste. Loading reads fields in exactly the order storing wrote them, so
 * the two halves of each pair must change together. A model writes its header, bounds and
 * properties, then its direct children as framework objects; below that, CODComponent::Serialize
 * nests children inline without class names. Malformed input raises an archive exception, which
 * LoadComponents turns into an empty result and CODModel::Serialize lets through to its caller.
 */
#include <cstdlib>
#include <set>

#include "afx/CArchive.h"
#include "afx/CMemFile.h"
#include "diagram/ODModel.h"

namespace diagram {

namespace {

// What a stored property holds; the byte in front of its value.
enum PropertyKind : BYTE { kInteger = 0, kText = 1, kColour = 2, kFont = 3 };

// Plain children nest inside each other; a file that nests them deeper than
// any drawing does is refused before the reader runs out of stack.
constexpr int kMaxDepth = 32;
// Counts the CODComponent::Serialize calls now nested on this thread. DepthGuard raises and lowers
// it, so it returns to 0 even when an exception unwinds a half-read tree.
thread_local int t_depth = 0;

// The first word of a stored model; loading refuses a model that starts with another value.
constexpr WORD kKitFormat = 1;

CString text(const std::string& value) { return CString(value.c_str()); }
std::string text(const CString& value) { return std::string(value.GetString()); }

// Writes a count, then for each property its number, a kind byte and the value. Container order is
// kept, because loading calls Set in the same order and Set appends numbers it has not met.
void storeProperties(CArchive& ar, const CODPropertyContainer& properties) {
    ar.WriteCount(static_cast<DWORD>(properties.Items().size()));
    for (const auto& [id, value] : properties.Items()) {
        ar << static_cast<LONG>(id);
        if (const auto* number = std::get_if<int32_t>(&value)) {
            ar << kInteger << static_cast<LONG>(*number);
        } else if (const auto* string = std::get_if<std::string>(&value)) {
            ar << kText << text(*string);
        } else if (const auto* colour = std::get_if<ODColor>(&value)) {
            ar << kColour << static_cast<DWORD>(colour->value);
        } else {
            // ODFont is the last alternative, so std::get succeeds here. Another type added to
            // ODPropertyValue needs its own branch above, or this line throws
            // std::bad_variant_access.
            const ODFont& font = std::get<ODFont>(value);
            ar << kFont << text(font.faceName) << static_cast<LONG>(font.pointSize) << static_cast<LONG>(font.weight)
               << static_cast<BYTE>(font.italic) << static_cast<BYTE>(font.underline)
               << static_cast<BYTE>(font.strikeOut) << static_cast<DWORD>(font.color.value);
        }
    }
}

void loadProperties(CArchive& ar, CODPropertyContainer& properties) {
    // Loading replaces the table instead of merging into it. If a number occurs twice in the
    // input, the later value takes the place of the earlier one.
    properties.Clear();
    const DWORD count = ar.ReadCount();
    for (DWORD i = 0; i < count; ++i) {
        LONG id = 0;
        BYTE kind = 0;
        ar >> id >> kind;
        switch (kind) {
        case kInteger: {
            LONG number = 0;
            ar >> number;
            properties.Set(id, int32_t{number});
            break;
        }
        case kText: {
            CString value;
            ar >> value;
            properties.Set(id, text(value));
            break;
        }
        case kColour: {
            DWORD colour = 0;
            ar >> colour;
            properties.Set(id, ODColor{colour});
            break;
        }
        case kFont: {
            ODFont font;
            CString face;
            LONG size = 0, weight = 0;
            BYTE italic = 0, underline = 0, strikeOut = 0;
            DWORD colour = 0;
            ar >> face >> size >> weight >> italic >> underline >> strikeOut >> colour;
            font.faceName = text(face);
            font.pointSize = size;
            font.weight = weight;
            font.italic = italic != 0;
            font.underline = underline != 0;
            font.strikeOut = strikeOut != 0;
            font.color = ODColor{colour};
            properties.Set(id, std::move(font));
            break;
        }
        default:
            // The length of an unknown kind's value is unknown too, so nothing after it could be
            // read in step.
            AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
        }
    }
}

void serializeBounds(CArchive& ar, CODComponent& component) {
    if (ar.IsStoring()) {
        const ODRect& b = component.GetBounds();
        ar << static_cast<LONG>(b.left) << static_cast<LONG>(b.top) << static_cast<LONG>(b.right)
           << static_cast<LONG>(b.bottom);
        return;
    }
    LONG l = 0, t = 0, r = 0, b = 0;
    ar >> l >> t >> r >> b;
    // PutBounds sets only this component's rectangle; SetBounds would also shift the children it
    // has at this moment.
    component.PutBounds({l, t, r, b});
}

struct DepthGuard {
    explicit DepthGuard(const CArchive& ar) {
        // The destructor does not run when a constructor throws, so the count is taken back by
        // hand first. The 33rd nested call raises it to 33, returns it to 32 and throws; the 32
        // outer guards then bring it down to 0.
        if (++t_depth > kMaxDepth) {
            --t_depth;
            AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
        }
    }
    ~DepthGuard() { --t_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

// Only framework objects can be named in an archive; the kit's plain
// components never stand alone.
void writeObjects(CArchive& ar, const std::vector<CODComponent*>& components) {
    // Filtered before the count is written, so the count matches the objects that follow: three
    // components, one of them plain, give a count of 2.
    std::vector<const CObject*> objects;
    for (const CODComponent* component : components)
        if (const auto* object = dynamic_cast<const CObject*>(component)) objects.push_back(object);
    ar.WriteCount(static_cast<DWORD>(objects.size()));
    for (const CObject* object : objects) ar.WriteObject(object);
}

// Hands each component read to `take`, which owns it from then on.
template <typename Take>
void readObjects(CArchive& ar, Take take) {
    const DWORD count = ar.ReadCount();
    std::set<const CObject*> seen;
    for (DWORD i = 0; i < count; ++i) {
        CObject* object = ar.ReadObject(nullptr);
        if (object == nullptr) continue;
        // A reference back to an object read before would give the tree the
        // same component twice.
        if (!seen.insert(object).second)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        // The archive may hold framework objects that are not components. Nothing owns the object
        // until `take` receives it, so a failed cast has to delete it before throwing.
        auto* component = dynamic_cast<CODComponent*>(object);
        if (component == nullptr) {
            delete object;
            AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
        }
        take(std::unique_ptr<CODComponent>(component));
    }
}

// Numbers the parent before its children, depth first. With 7 as the last identifier, a component
// with two leaf children gets 8 and they get 9 and 10.
void giveFreshIds(CODComponent& component, CODIdGenerator& ids) {
    component.SetId(ids.NextId());
    for (std::size_t i = 0; i < component.ChildCount(); ++i) giveFreshIds(*component.GetChild(i), ids);
}

}  // namespace

std::vector<BYTE> StoreComponents(const std::vector<CODComponent*>& components) {
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        writeObjects(ar, components);
        // Closing flushes what the archive still buffers; the length and bytes taken below would
        // otherwise miss the end.
        ar.Close();
    }
    // The length is read while the file still has its buffer. Detach hands that buffer over, and
    // it has to be freed here once copied.
    const DWORD length = memory.GetLength();
    BYTE* raw = memory.Detach();
    std::vector<BYTE> bytes(raw, raw + length);
    std::free(raw);
    return bytes;
}

std::vector<std::unique_ptr<CODComponent>> LoadComponents(std::vector<BYTE> bytes) {
    std::vector<std::unique_ptr<CODComponent>> components;
    CMemFile memory(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        // The archive works directly on the memory of `bytes`, which therefore has to outlive it.
        // With bNoFlushOnDelete, the destructor does not try to close the archive while a read
        // error unwinds.
        CArchive ar(&memory, CArchive::load | CArchive::bNoFlushOnDelete);
        readObjects(ar, [&](std::unique_ptr<CODComponent> component) { components.push_back(std::move(component)); });
    } catch (CException* e) {
        e->Delete();
        // Components read before the error are destroyed, so the caller gets the whole copy or
        // nothing.
        components.clear();
    }
    return components;
}

int CODModel::PasteComponents(std::vector<BYTE> bytes, void* sender) {
    std::vector<std::unique_ptr<CODComponent>> components = LoadComponents(std::move(bytes));
    if (components.empty()) return 0;
    // Identifiers are given before the command takes the components, so undo and redo bring them
    // back with the same ones.
    for (auto& component : components) giveFreshIds(*component, m_ids);
    const int count = static_cast<int>(components.size());
    return Do(std::make_unique<CODInsertCommand>(this, std::move(components)), sender) ? count : 0;
}

void CODComponent::Serialize(CArchive& ar) {
    DepthGuard depth(ar);
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(m_id);
        serializeBounds(ar, *this);
        storeProperties(ar, m_properties);
        ar.WriteCount(static_cast<DWORD>(m_children.size()));
        // The qualified call bypasses overrides: each child is written in the base layout, because
        // the loading half creates a plain CODComponent for each one and reads just that.
        for (const auto& child : m_children) child->CODComponent::Serialize(ar);
        return;
    }
    DWORD id = 0;
    ar >> id;
    m_id = id;
    serializeBounds(ar, *this);
    loadProperties(ar, m_properties);
    RemoveAllChildren();
    const DWORD count = ar.ReadCount();
    for (DWORD i = 0; i < count; ++i) {
        auto child = std::make_unique<CODComponent>();
        child->CODComponent::Serialize(ar);
        AppendChild(std::move(child));
    }
}

void CODModel::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The last identifier travels with the model so that numbering continues after loading: a
        // stored 12 makes the next new component 13.
        ar << kKitFormat << static_cast<WORD>(GetSerialSchema()) << static_cast<DWORD>(m_ids.LastId());
        serializeBounds(ar, *this);
        storeProperties(ar, Properties());
        std::vector<CODComponent*> children;
        for (std::size_t i = 0; i < ChildCount(); ++i) children.push_back(GetChild(i));
        writeObjects(ar, children);
        return;
    }
    WORD format = 0, schema = 0;
    DWORD lastId = 0;
    ar >> format >> schema >> lastId;
    // Tested before the model is touched, so a refused format leaves its identifiers, properties
    // and children as they were.
    if (format != kKitFormat) AfxThrowArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    m_ids.Reset(lastId);
    serializeBounds(ar, *this);
    loadProperties(ar, Properties());
    RemoveAllChildren();
    readObjects(ar, [this](std::unique_ptr<CODComponent> component) { AppendChild(std::move(component)); });
    // Components recorded their own schemas while they were read; what
    // comes after the components is the model's.
    ar.SetObjectSchema(schema);
}

}  // namespace diagram
