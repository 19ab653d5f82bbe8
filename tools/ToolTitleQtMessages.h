#pragma once
// Qt reports through its message handler. While one of these lives, the
// warnings Qt gives on this thread are kept here instead of printed: the
// title build turns Qt Svg's complaints about a drawing into errors, and
// keeps the start-up remarks of a GUI application it creates for itself
// out of the build's output.

#include <string>
#include <vector>

class TQtMessages {
public:
    TQtMessages();
    ~TQtMessages();
    TQtMessages(const TQtMessages&) = delete;
    TQtMessages& operator=(const TQtMessages&) = delete;

    const std::vector<std::string>& Messages() const { return messages_; }

private:
    std::vector<std::string> messages_;
    std::vector<std::string>* outer_;
};
