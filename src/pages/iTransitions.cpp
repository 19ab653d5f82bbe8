// Creating transitions by style, and the stream classes of transitions.

#include "pages/iTransitions.h"

#include "pages/TransitionRandom.h"
#include "components/ClassRegistry.h"

namespace {

// A transition of a style that takes a direction.
template<class T>
std::unique_ptr<T> Directed(TiDirection direction)
{
    // T needs SetDirection; every other setting keeps its default.
    auto transition = std::make_unique<T>();
    transition->SetDirection(direction);
    return transition;
}

// A direction, a size and a colour.
template<class T>
std::unique_ptr<T> Banded(TiDirection direction, int32_t size, TColor color)
{
    // This is for the band styles, which also read the property's Size and Color.
    auto transition = Directed<T>(direction);
    transition->SetSize(size);
    transition->SetColor(color);
    return transition;
}

} // namespace

std::unique_ptr<TiTransition> CreateStyledTransition(const TiTransitionProperty& property)
{
    TiTransitionStyle style = property.Style;
    TiDirection direction = property.Direction;
    if (style == TiTransitionStyle::tsRandom) {
        // A random style and direction replace the property's. Size, Color, Length and Fading
        // still come from the property.
        style = static_cast<TiTransitionStyle>(1 + TransitionRandom(7));
        direction = static_cast<TiDirection>(TransitionRandom(4));
    }
    // Each case passes only the settings its style reads: tsAlpha takes none, and tsTile takes
    // only Size.
    switch (style) {
    case TiTransitionStyle::tsPush:
        return Directed<TiTransitionPush>(direction);
    case TiTransitionStyle::tsEject:
        return Directed<TiTransitionEject>(direction);
    case TiTransitionStyle::tsHide:
        return Directed<TiTransitionHide>(direction);
    case TiTransitionStyle::tsCover:
        return Banded<TiTransitionCover>(direction, property.Size, property.Color);
    case TiTransitionStyle::tsCoverTwice:
        return Banded<TiTransitionCoverTwice>(direction, property.Size, property.Color);
    case TiTransitionStyle::tsLines: {
        auto lines = Directed<TiTransitionLines>(direction);
        lines->SetSize(property.Size);
        return lines;
    }
    case TiTransitionStyle::tsAlpha:
        return std::make_unique<TiTransitionAlpha>();
    case TiTransitionStyle::tsColor: {
        auto fade = std::make_unique<TiTransitionColor>();
        fade->SetColor(property.Color);
        return fade;
    }
    case TiTransitionStyle::tsTile: {
        auto tiles = std::make_unique<TiTransitionTile>();
        tiles->SetSize(property.Size);
        return tiles;
    }
    case TiTransitionStyle::tsTileSmooth: {
        auto tiles = Directed<TiTransitionTileSmooth>(direction);
        tiles->SetSize(property.Size);
        tiles->SetLength(property.Length);
        tiles->SetFading(property.Fading);
        return tiles;
    }
    // Any other style value gets the plain base TiTransition.
    default:
        return std::make_unique<TiTransition>();
    }
}

void RegisterTransitionClasses()
{
    // The property class is registered together with every transition class, so a stream can
    // create any of them by name.
    RegisterClasses<TiTransitionProperty, TiTransition, TiTransitionPush, TiTransitionEject,
                    TiTransitionHide, TiTransitionLines, TiTransitionCoverTwice, TiTransitionAlpha,
                    TiTransitionColor, TiTransitionCache, TiTransitionCover, TiTransitionTile,
                    TiTransitionTileSmooth>();
}
