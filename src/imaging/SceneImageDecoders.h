#pragma once
// Plugs the picture readers (BMP, JPEG, PNG, TIFF, GIF) and the colour
// quantiser into TiBitmap, so that TiBitmap::LoadFromStream decodes by the
// first bytes of the data and ConvertStyle reaches the paletted styles.
// Called once at start-up, before the first picture is loaded.

void RegisterSceneImageDecoders();
