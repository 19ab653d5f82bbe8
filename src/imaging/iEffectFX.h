#pragma once
// An effect's filter chain: pixel filters applied in order after the
// effect's picture is drawn. The chain is stored in component streams as
// the custom property "FXData": a list holding one string, the filters
// joined by ";", each written as its class name, ":" and its parameters
// ("TiFXLightness:-50,-50,-50;TiFXSaturation:0").

#include "imaging/iFX.h"
#include "imaging/iPersistents.h"

#include <memory>
#include <string>
#include <vector>

class TStreamValue;

class TiEffectFX : public TiPersistent {
    HEARTH_CLASS(TiEffectFX, TiPersistent)
    TiEffectFX();
    ~TiEffectFX() override;

    // The chain's text.
    virtual std::string GetData() const;
    // Replaces the chain with the one the text names. Names that are not a
    // filter class are skipped; a malformed number raises EConvertError and
    // leaves the chain as it was.
    virtual void SetData(const std::string& text);

    bool HasFilters() const { return !filters_.empty(); }
    int Count() const { return static_cast<int>(filters_.size()); }
    const TiFX& Filters(int index) const;

    // Every filter in order, on the buffer's clip area.
    void Apply(TiBitmap24& buffer, const TRect& rect) const;

    // "FXData": read from the first string of a list; written (as a list
    // holding the text) only when there are filters.
    void ReadFXData(const TStreamValue& value);
    bool WriteFXData(TStreamValue& value) const;

private:
    std::vector<std::unique_ptr<TiFX>> filters_;
};
