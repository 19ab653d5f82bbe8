#include "scenes/iFills.h"

#include "components/Properties.h"
#include "scenes/iDirectors.h"
#include "resources/iFilers.h"
#include "scenes/iDisplays.h"

const TClassInfo& TiFillPublic::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiFillPublic>("TiFillPublic", {
        Property("Graphic", &TiFillPublic::Graphic),
    });
    return info;
}

TiFillPublic::TiFillPublic() = default;

const TClassInfo& TiItemFill::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiItemFill>("TiItemFill", {
        Property("Fill", &TiItemFill::Fill),
    });
    return info;
}

TiItemFill::TiItemFill(TComponent* owner) : TiItem(owner)
{
    // A changed setting shows at the next frame.
    Graphic().OnChange = TNotifyEvent([this](TObject*) {
        if (changing_)
            return;
        changing_ = true;
        BoundsUpdate();
        Invalidate(false);
        changing_ = false;
    });
}

TiItemFill::~TiItemFill()
{
    Graphic().OnChange = nullptr;
    if (Prepared())
        DoPrepareOff();
}

bool TiItemFill::DoPrepareOn()
{
    TiDirector* director = Director();
    if (!director)
        return false;
    Graphic().SetDisplay(director->Display());
    Graphic().SetDrawKind(director->DrawKind());
    Graphic().SetFiler(director->Filer());
    return Graphic().Prepare();
}

void TiItemFill::DoPrepareOff()
{
    Graphic().SetLoaded(false);
    Graphic().SetDisplay(nullptr);
}

TiPointReal TiItemFill::NaturalSize() const
{
    const TiGraphic& graphic = fill_.GraphicRef();
    return MakePointReal(graphic.Width(), graphic.Height());
}

void TiItemFill::BoundsUpdate()
{
    TiItem::BoundsUpdate();
    Graphic().SetBounds(ScreenRect());
}

bool TiItemFill::CoversOpaquely(const TRect& area) const
{
    return Prepared() && fill_.GraphicRef().CoversOpaquely(area);
}

void TiItemFill::DoFrameRender()
{
    TiDirector* director = Director();
    if (!Prepared() || !director || !director->FrameGraphic())
        return;
    Graphic().DrawGraphic(*director->FrameGraphic());
}
