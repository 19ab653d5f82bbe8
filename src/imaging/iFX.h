#pragma once
// Pixel filters of an effect's filter chain. Each filter holds only its
// parameters and applies one operation of the colour buffer to the whole
// clip area. In a chain's text ("FXData") a filter is written as its class
// name, ":" and its parameters: "TiFXLightness:-50,-50,-50".

#include "core/Objects.h"
#include "core/iRects.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TiBitmap24;

// The base filter does nothing.
class TiFX : public TObject {
public:
    TiFX() = default;

    // A new filter of the same class with all parameters 0.
    virtual std::unique_ptr<TiFX> Create() const;
    // Copies the parameters the other filter has in common with this one.
    virtual void Assign(const TiFX& other);
    // Reads the parameters from their text; a malformed number raises
    // EConvertError. Filters without parameters ignore the text.
    virtual void SetParams(const std::string& text);
    virtual std::string GetParams() const;
    // The filter's name for the user (in the program's code page).
    virtual std::string GetCaption() const;
    virtual void Apply(TiBitmap24& buffer, const TRect& rect) const;
};

class TiFXGrayscale : public TiFX {
public:
    std::unique_ptr<TiFX> Create() const override;
    std::string GetCaption() const override;
    void Apply(TiBitmap24& buffer, const TRect& rect) const override;
};

class TiFXInvert : public TiFX {
public:
    std::unique_ptr<TiFX> Create() const override;
    std::string GetCaption() const override;
    void Apply(TiBitmap24& buffer, const TRect& rect) const override;
};

// A filter with one amount ("TiFXSaturation:128").
class TiFXAmount : public TiFX {
public:
    std::unique_ptr<TiFX> Create() const override;
    void Assign(const TiFX& other) override;
    void SetParams(const std::string& text) override;
    std::string GetParams() const override;

    int32_t Amount = 0;
};

class TiFXSaturation : public TiFXAmount {
public:
    std::unique_ptr<TiFX> Create() const override;
    std::string GetCaption() const override;
    void Apply(TiBitmap24& buffer, const TRect& rect) const override;
};

// A filter with an amount per channel ("TiFXAddition:10,0,-10").
class TiFXRGB : public TiFX {
public:
    std::unique_ptr<TiFX> Create() const override;
    void Assign(const TiFX& other) override;
    void SetParams(const std::string& text) override;
    std::string GetParams() const override;

    int32_t R = 0;
    int32_t G = 0;
    int32_t B = 0;
};

class TiFXLightness : public TiFXRGB {
public:
    std::unique_ptr<TiFX> Create() const override;
    std::string GetCaption() const override;
    void Apply(TiBitmap24& buffer, const TRect& rect) const override;
};

class TiFXContrast : public TiFXRGB {
public:
    std::unique_ptr<TiFX> Create() const override;
    std::string GetCaption() const override;
    void Apply(TiBitmap24& buffer, const TRect& rect) const override;
};

class TiFXAddition : public TiFXRGB {
public:
    std::unique_ptr<TiFX> Create() const override;
    std::string GetCaption() const override;
    void Apply(TiBitmap24& buffer, const TRect& rect) const override;
};

// The filter classes a chain's text may name, in this order: TiFXGrayscale,
// TiFXInvert, TiFXLightness, TiFXContrast, TiFXAddition, TiFXSaturation.
struct TiFXPrototype {
    std::string Name;
    std::unique_ptr<TiFX> Filter;
};
const std::vector<TiFXPrototype>& FXPrototypes();
// The prototype of exactly that class name (letter case counts), or null.
const TiFX* FindFXPrototype(const std::string& name);

// The text from position to the next sep (or to the end); position moves
// past the separator. Cuts the texts of chains and parameters.
std::string NextPiece(const std::string& text, size_t& position, char sep);
