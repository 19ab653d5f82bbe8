/*
 * Implements the filter chain: GetData and SetData convert between the filter objects and their
 * text, Apply runs them in order, and ReadFXData and WriteFXData link that text to the "FXData"
 * property. SetData builds into a local list and assigns it only at the end, so a throwing
 * SetParams leaves the old chain in place.
 */
#include "imaging/iEffectFX.h"

#include "core/CodePages.h"
#include "core/iTypes.h"
#include "components/Properties.h"
#include "stream/StreamValues.h"

namespace {

// The text of a string value in the program's code page, whatever string
// tag stored it.
std::string TextOf(const TStreamValue& value)
{
    // Wide and UTF-8 strings are converted to the program's code page; any other string tag is
    // taken as stored.
    switch (value.Type()) {
    case TValueType::vaWString: return CodePageFromUtf16(value.WideText());
    case TValueType::vaUTF8String: return CodePageFromUtf8(value.Text());
    default: return value.Text();
    }
}


} // namespace

const TClassInfo& TiEffectFX::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiEffectFX>("TiEffectFX", {
        CustomProperty("FXData", &TiEffectFX::ReadFXData, &TiEffectFX::WriteFXData),
    });
    return info;
}

TiEffectFX::TiEffectFX() = default;
TiEffectFX::~TiEffectFX() = default;

const TiFX& TiEffectFX::Filters(int index) const
{
    // The index is range-checked before the vector is touched.
    CheckListIndex(index, Count());
    return *filters_[size_t(index)];
}

std::string TiEffectFX::GetData() const
{
    // An empty chain gives an empty text; ";" goes only between filters.
    std::string text;
    for (const auto& filter : filters_) {
        if (!text.empty())
            text += ";";
        text += filter->ClassName() + ":" + filter->GetParams();
    }
    return text;
}

void TiEffectFX::SetData(const std::string& text)
{
    std::vector<std::unique_ptr<TiFX>> filters;
    size_t position = 0;
    while (position < text.size()) {
        const std::string name = NextPiece(text, position, ':');
        const std::string params = NextPiece(text, position, ';');
        // An unknown name is skipped, but its parameters are still consumed, so the next filter
        // starts at the right place.
        if (const TiFX* prototype = FindFXPrototype(name)) {
            std::unique_ptr<TiFX> filter = prototype->Create();
            filter->SetParams(params);
            filters.push_back(std::move(filter));
        }
    }
    filters_ = std::move(filters);
}

void TiEffectFX::Apply(TiBitmap24& buffer, const TRect& rect) const
{
    for (const auto& filter : filters_)
        filter->Apply(buffer, rect);
}

void TiEffectFX::ReadFXData(const TStreamValue& value)
{
    // Anything other than a list throws; an empty list leaves the chain unchanged; only the first
    // item is read.
    if (value.Type() != TValueType::vaList)
        throw Exception("list expected, " + ValueTypeName(value.Type()) + " found");
    if (value.Items().empty())
        return;
    const TStreamValue& first = value.Items().front();
    if (!first.IsString())
        throw Exception("string expected, " + ValueTypeName(first.Type()) + " found");
    SetData(TextOf(first));
}

bool TiEffectFX::WriteFXData(TStreamValue& value) const
{
    // Returns false for an empty chain, so nothing is written then.
    if (!HasFilters())
        return false;
    value = TStreamValue::StringList({GetData()});
    return true;
}
