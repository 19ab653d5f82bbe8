#pragma once
// Stands in for a window's component stream in these tests: the "stream"
// of a form is a list of property assignments that the reader applies
// through the form's published properties, as reading a stream does.

#include "components/ClassInfo.h"
#include "components/Components.h"
#include "platform/FormStreams.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

class TFormStreamFake {
public:
    using TAssignments = std::vector<std::pair<std::string, int64_t>>;

    TFormStreamFake()
    {
        SetFormStreamSource([this](const std::string& name) -> std::unique_ptr<TStream> {
            Opened.push_back(name);
            if (!streams_.count(name))
                return nullptr;
            auto stream = std::make_unique<TMemoryStream>();
            stream->WriteBuffer(name.data(), static_cast<int64_t>(name.size()));
            stream->SetPosition(0);
            return stream;
        });
        SetFormStreamReader([this](TStream& stream, TComponent& root, const std::string&) {
            const std::string name = stream.ReadRest();
            for (const auto& [property, value] : streams_.at(name)) {
                const TPropertyInfo* info = root.ClassInfo().FindProperty(property);
                ASSERT_NE(info, nullptr) << property;
                info->SetOrdinal(&root, value);
            }
            root.Loaded();
        });
    }
    ~TFormStreamFake()
    {
        SetFormStreamSource({});
        SetFormStreamReader({});
    }
    TFormStreamFake(const TFormStreamFake&) = delete;
    TFormStreamFake& operator=(const TFormStreamFake&) = delete;

    // The stream of that name sets these ordinal properties.
    void Add(const std::string& name, TAssignments assignments) { streams_[name] = std::move(assignments); }

    std::vector<std::string> Opened;

private:
    std::map<std::string, TAssignments> streams_;
};
