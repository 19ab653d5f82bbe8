#pragma once
// Events: a handler bound to an object, with the name it was bound by, so a
// stream can assign it ("OnClick = forma_menu_click") and write it back.
//
//     TNotifyEvent OnClick;
//     if (OnClick) OnClick(this);

#include <functional>
#include <string>
#include <utility>

class TObject;

template <class... Args>
class TEvent {
public:
    using Function = std::function<void(Args...)>;

    TEvent() = default;
    TEvent(Function function, std::string handlerName = {})
        : function_(std::move(function)), handlerName_(std::move(handlerName))
    {
    }
    TEvent(std::nullptr_t) {}

    explicit operator bool() const { return static_cast<bool>(function_); }
    void operator()(Args... args) const
    {
        if (function_)
            function_(std::forward<Args>(args)...);
    }
    // The handler's name when it came from a handler table, else empty.
    const std::string& HandlerName() const { return handlerName_; }

private:
    Function function_;
    std::string handlerName_;
};

using TNotifyEvent = TEvent<TObject*>;
