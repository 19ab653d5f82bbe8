#pragma once
// Pictures for fill items: BMP files written into a folder the director's
// filer reads from, drawn from a colour function so that every pixel of a
// tile can be told apart.

#include "SceneFixtures.h"

#include "imaging/SceneImageDecoders.h"
#include "imaging/iBitmapsPlugins.h"
#include "resources/iFilers.h"
#include "support/TempFolder.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace scenes_test {

// A 24-bit BMP (rows stored bottom-up) whose pixel (x, y) is colour(x, y)
// as 0xRRGGBB.
inline std::string BmpPicture(int width, int height, const std::function<uint32_t(int, int)>& colour)
{
    const int stride = (width * 3 + 3) & ~3;
    const uint32_t size = 54 + uint32_t(stride * height);
    std::string bytes(size, '\0');
    const auto put = [&](size_t at, uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            bytes[at + size_t(i)] = char((value >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, size, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, uint32_t(width), 4);
    put(22, uint32_t(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < height; ++y) {
        const size_t row = 54 + size_t(stride) * size_t(height - 1 - y);
        for (int x = 0; x < width; ++x)
            put(row + size_t(x) * 3, colour(x, y), 3);
    }
    return bytes;
}

// A scene test whose director reads pictures from a folder of its own.
class FillTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        std::filesystem::create_directories(folder.Path() / "obrazy");
        director->Filer()->SetPath(folder.Path().string() + "/");
        RegisterSceneImageDecoders();
    }

    void TearDown() override
    {
        SceneTest::TearDown();
        // Other tests count on empty registries.
        for (TiBitmapFormat format : {bfBMP, bfJPEG, bfPNG, bfTIFF, bfGIF})
            RegisterBitmapDecoder(format, nullptr);
    }

    // Writes a picture the filer knows as "obrazy\NAME".
    std::string Picture(const std::string& name, int width, int height,
                        const std::function<uint32_t(int, int)>& colour)
    {
        folder.Write("obrazy/" + name, BmpPicture(width, height, colour));
        return "obrazy\\" + name;
    }

    // A picture of cells of w × h, cell (column, row) in the colour
    // Cell(column, row).
    std::string Cells(const std::string& name, int columns, int rows, int w, int h)
    {
        return Picture(name, columns * w, rows * h, [=](int x, int y) { return Cell(x / w, y / h); });
    }
    static uint32_t Cell(int column, int row) { return 0x102030u + uint32_t(column) * 0x200000u + uint32_t(row) * 0x40u; }

    template <class Item>
    Item* Place(TiLayer* layer, TRect rect)
    {
        auto* item = new Item(form.get());
        item->SetViewPositionX(rect.Left);
        item->SetViewPositionY(rect.Top);
        item->SetViewSizeX(rect.Width);
        item->SetViewSizeY(rect.Height);
        item->SetLayer(layer);
        return item;
    }

    // Shows scene at once and draws a frame.
    void ShowAndDraw(TiScene* scene)
    {
        director->SetSceneStart(scene);
        director->DirectorStart();
        director->PreparedSet(true);
        Draw();
    }

    void Draw()
    {
        director->FrameInvalidateAll(false);
        director->FrameRender();
    }

    TempFolder folder;
};

} // namespace scenes_test
