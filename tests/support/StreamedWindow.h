#pragma once
// A window read from the text form of its component stream, and its parts
// handed back by name with their classes. Header-only: every test program
// that links the component library can use it.
//
//     TPageForm form;
//     ReadWindowText(form, text);                        // stream "TIFORMA"
//     auto* pages = StreamedPart<TiPages>(form, "iPages");
//     ASSERT_NE(pages, nullptr);

#include "components/ComponentReader.h"
#include "components/Components.h"
#include "core/Streams.h"
#include "stream/StreamConversions.h"

#include <gtest/gtest.h>

#include <string>

// Reads window from text (the text form of its stream) as the program reads
// the binary stream named streamName.
inline void ReadWindowText(TComponent& window, const std::string& text, const std::string& streamName = "TIFORMA")
{
    TMemoryStream stream(StreamTextToBinary(text, streamName));
    ReadComponentStream(window, stream, streamName);
}

// The component named name among window's, as a C; a failure of the test
// (and null) when there is none or it is of another class.
template <class C>
C* StreamedPart(TComponent& window, const std::string& name)
{
    auto* part = dynamic_cast<C*>(window.FindComponent(name));
    EXPECT_NE(part, nullptr) << "no " << name << " of the expected class";
    return part;
}
